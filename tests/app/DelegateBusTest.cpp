// Photos that reach a running Nimbra over the session bus: optimizeFiles, the freedesktop
// Application interface, and a second start of the program that hands its files over.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QProcess>
#include <QTest>

#include "AppDelegate.h"
#include "TempDir.h"

namespace {

// The bus name under which the delegate claims its service. The tests call back under the same
// name.
const QString applicationId = QStringLiteral(NIMBRA_APP_ID);

}  // namespace

class ARunningNimbra : public testing::Test {
 protected:
  // A session bus is required. The raise action counts its calls and the add action collects the
  // files it receives, so each test can check what reached the delegate.
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "no session bus: run this program under dbus-run-session";
    m_delegate = std::make_unique<AppDelegate>(
        applicationId, AppDelegate::Actions{
                           .raise = [this] { ++m_raised; },
                           .add = [this](const QList<QUrl>& files) { m_added.append(files); },
                       });
    ASSERT_TRUE(m_delegate->claim());
  }
  // Releases the object and the name so that the next test's delegate can claim them again.
  void TearDown() override {
    QDBusConnection::sessionBus().unregisterObject(AppDelegate::objectPath(applicationId));
    QDBusConnection::sessionBus().unregisterService(applicationId);
  }

  // Calls a method as another program would, on a connection of its own.
  QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments) {
    // A separate named connection makes the call travel over the bus, as another program's call
    // would.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    QDBusMessage message = QDBusMessage::createMethodCall(
        applicationId, AppDelegate::objectPath(applicationId), interface, method);
    message.setArguments(arguments);
    // The service answers on this thread: wait for the reply with the event loop running.
    QDBusPendingCall pending = other.asyncCall(message, 5000);
    QTest::qWaitFor([&] { return pending.isFinished(); }, 6000);
    QDBusConnection::disconnectFromBus("other");
    return pending.reply();
  }

  std::unique_ptr<AppDelegate> m_delegate;
  int m_raised = 0;
  QList<QUrl> m_added;
  TempDir m_dir;
};

TEST_F(ARunningNimbra, holdsItsNameAgainstASecondClaim) {
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
  AppDelegate second(applicationId, {});
  // The delegate from SetUp already holds the name, so a second claim on another connection fails.
  EXPECT_FALSE(second.claim(other));
  QDBusConnection::disconnectFromBus("second");
}

TEST_F(ARunningNimbra, addsTheFilesOfOptimizeFilesInTheirOrderAndDropsTheRest) {
  const QStringList uris{
      QStringLiteral("file:///photos/b.jpg"),
      QStringLiteral("https://example.com/c.jpg"),
      QStringLiteral("file:relative/d.jpg"),
      QString(),
      QStringLiteral("not a uri at all"),
      QStringLiteral("file://otherhost/e.jpg"),
      QStringLiteral("file:///photos/a%20b.jpg"),
      QStringLiteral("file:///photos/%FF%FE.jpg"),
  };
  const QDBusMessage reply = call(applicationId, QStringLiteral("optimizeFiles"), {uris});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_added.isEmpty(); }, 5000));
  // Of the eight strings, only three are added. The first two, checked here, keep their order, and
  // %20 is decoded to a space. The single request raises the window once.
  ASSERT_EQ(m_added.size(), 3);
  EXPECT_EQ(m_added[0].toLocalFile(), "/photos/b.jpg");
  EXPECT_EQ(m_added[1].toLocalFile(), "/photos/a b.jpg");
  EXPECT_EQ(m_raised, 1);
}

TEST_F(ARunningNimbra, doesNothingForAnEmptyRequest) {
  for (const QStringList& uris : {QStringList{}, QStringList{QStringLiteral("https://x.org/")}}) {
    const QDBusMessage reply = call(applicationId, QStringLiteral("optimizeFiles"), {uris});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  }
  // Waits so that any late delivery would have arrived before checking that nothing was added or
  // raised. An empty list and a list with no usable file both still get a normal reply.
  QTest::qWait(200);
  EXPECT_TRUE(m_added.isEmpty());
  EXPECT_EQ(m_raised, 0);
}

TEST_F(ARunningNimbra, answersAHugeListAtOnce) {
  QStringList uris;
  // Sends 50000 file URIs in one request. The reply arrives, every file is added, and the last one
  // is 49999.
  for (int i = 0; i < 50000; ++i) uris.append(QStringLiteral("file:///photos/%1.jpg").arg(i));
  const QDBusMessage reply = call(applicationId, QStringLiteral("optimizeFiles"), {uris});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_added.size() == 50000; }, 10000));
  EXPECT_EQ(m_added.last().toLocalFile(), "/photos/49999.jpg");
}

TEST_F(ARunningNimbra, opensFilesAndActivatesThroughTheFreedesktopInterface) {
  const QString application = QStringLiteral("org.freedesktop.Application");
  // Activate with empty platform data raises the window without adding anything. Open adds its
  // file.
  EXPECT_EQ(call(application, QStringLiteral("Activate"), {QVariantMap()}).type(),
            QDBusMessage::ReplyMessage);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_raised == 1; }, 5000));
  EXPECT_TRUE(m_added.isEmpty());
  call(application, QStringLiteral("Open"),
       {QStringList{QStringLiteral("file:///photos/x.heic")}, QVariantMap()});
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_added.size() == 1; }, 5000));
  EXPECT_EQ(m_added[0].toLocalFile(), "/photos/x.heic");
}

TEST_F(ARunningNimbra, takesTheFilesOfASecondStartWhichEndsAtOnce) {
  QProcess second;
  // The second process starts in the temporary folder, so its relative path is resolved there.
  second.setWorkingDirectory(QString::fromStdString(m_dir.path().string()));
  second.start(QStringLiteral(NIMBRA_PROGRAM),
               {QStringLiteral("relative/b.jpg"), QStringLiteral("/photos/a.jpg"),
                QStringLiteral("file:///photos/c%20d.jpg"), QStringLiteral("https://x.org/e.jpg")});
  // The handing over needs this process's event loop to answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_added.size() == 3; }, 5000));
  EXPECT_EQ(m_added[0].toLocalFile(),
            QString::fromStdString((m_dir.path() / "relative/b.jpg").string()));
  EXPECT_EQ(m_added[1].toLocalFile(), "/photos/a.jpg");
  EXPECT_EQ(m_added[2].toLocalFile(), "/photos/c d.jpg");
}
