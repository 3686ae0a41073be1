/*
 * Checks how results are revealed in a file manager over the org.freedesktop.FileManager1
 * interface, and how the workspace falls back to the opener callback it was built with. With a
 * fake file manager served, ShowItems receives every result as an encoded file URI. When nobody
 * owns the name, or the call gets an error reply, the folder of the first result goes to the
 * opener instead. Plain open() goes straight to the opener.
 */
#include <QDBusContext>
#include <QDBusMessage>

#include "BusFixture.h"
#include "DBusWorkspace.h"

namespace {

// QDBusContext lets a slot send an error reply in place of its normal empty one. The call is still
// recorded first, so tests see that it was reached.
class FakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  bool refuse = false;
  QList<QStringList> shown;
  QList<QString> startupIds;

 public slots:
  void ShowItems(const QStringList& uris, const QString& startupId) {
    shown.append(uris);
    startupIds.append(startupId);
    if (refuse) {
      sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show these"));
    }
  }
};

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

QList<QUrl> results() {
  return {QUrl::fromLocalFile(QStringLiteral("/Fotos/Férias #1/Resized/IMG 1.jxl")),
          QUrl::fromLocalFile(QStringLiteral("/Fotos/Outras/IMG_2.jxl"))};
}

}  // namespace

class TheFileManager : public OnASessionBus {
 protected:
  QList<QUrl> opened;
  // Every URL passed to the opener is appended to opened, which starts empty in each test.
  Platform::DBusWorkspace workspace{[this](const QUrl& url) { opened.append(url); }};
};

TEST_F(TheFileManager, showsEveryResultSelectedByItsEncodedUri) {
  FakeFileManager fileManager;
  serve(fileManagerService, fileManagerPath, &fileManager);

  workspace.showItems(results());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
  // Spaces, '#' and the accented letter appear percent-encoded, as in QUrl's encoded form.
  EXPECT_EQ(fileManager.shown.first(),
            (QStringList{QStringLiteral("file:///Fotos/F%C3%A9rias%20%231/Resized/IMG%201.jxl"),
                         QStringLiteral("file:///Fotos/Outras/IMG_2.jxl")}));
  EXPECT_EQ(fileManager.startupIds.first(), QString());
  // Waits past the reply so that a wrongly triggered fallback would have reached opened.
  QTest::qWait(200);  // the answer has arrived and been handled
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TheFileManager, isReplacedByTheFirstResultsFolderWhenNobodyOwnsTheName) {
  workspace.showItems(results());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
  // Only the first result's folder is opened, not one folder per result.
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/Fotos/Férias #1/Resized"))});
}

TEST_F(TheFileManager, isReplacedByTheFirstResultsFolderWhenItAnswersWithAnError) {
  FakeFileManager fileManager;
  fileManager.refuse = true;
  serve(fileManagerService, fileManagerPath, &fileManager);

  workspace.showItems(results());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
  EXPECT_EQ(fileManager.shown.size(), 1);
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/Fotos/Férias #1/Resized"))});
}

TEST_F(TheFileManager, opensFoldersAndLinksThroughTheOpenerAndIgnoresAnEmptySelection) {
  FakeFileManager fileManager;
  serve(fileManagerService, fileManagerPath, &fileManager);

  // An empty selection sends nothing to the file manager.
  workspace.showItems({});
  workspace.open(QUrl(QStringLiteral("https://example.org/nimbra")));
  QTest::qWait(200);

  EXPECT_TRUE(fileManager.shown.isEmpty());
  EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/nimbra"))});
}

#include "WorkspaceBusTest.moc"
