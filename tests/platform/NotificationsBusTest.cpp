/*
 * Checks that a notification goes out as an org.freedesktop.Notifications Notify call on a private
 * session bus, and that notify does not stall when no server owns that name. A fake server records
 * each call's eight arguments in order and answers with the running call count as the notification
 * id.
 */
#include <QElapsedTimer>
#include <QVariantMap>

#include "BusFixture.h"
#include "DBusNotifications.h"

namespace {

// Exports its slots under the notification interface; Notify's parameter list matches that
// method's signature so the bus can route the call to it.
class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QList<QVariantList> calls;

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
              const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& hints, int expireTimeout) {
    calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    // Returns 1 for the first call, 2 for the second, so each reply carries a non-zero id.
    return uint(calls.size());
  }
};

}  // namespace

class DesktopNotifications : public OnASessionBus {};

TEST_F(DesktopNotifications, reachTheNotificationServiceWithTitleBodyAndNoActions) {
  FakeNotificationServer server;
  serve(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), &server);

  Platform::DBusNotifications notifications;
  notifications.notify(QStringLiteral("Otimização concluída"),
                       QStringLiteral("12 fotografias · 38,4 MB poupados (−57%)"));

  // The call is asynchronous, so the test waits up to 5 seconds for the server's slot to run.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.calls.isEmpty(); }, 5000));
  ASSERT_EQ(server.calls.size(), 1);
  const QVariantList& call = server.calls.first();
  EXPECT_EQ(call[0], QStringLiteral("Nimbra"));
  // Arguments follow Notify's order: app name, replaces id 0, icon, summary, body, no actions,
  // hints naming the desktop entry, and expire timeout -1 for the server's default.
  EXPECT_EQ(call[1], 0u);
  EXPECT_EQ(call[2], QStringLiteral("nimbra"));
  EXPECT_EQ(call[3], QStringLiteral("Otimização concluída"));
  EXPECT_EQ(call[4], QStringLiteral("12 fotografias · 38,4 MB poupados (−57%)"));
  EXPECT_EQ(call[5], QStringList());
  EXPECT_EQ(call[6], QVariantMap({{QStringLiteral("desktop-entry"), QStringLiteral("nimbra")}}));
  EXPECT_EQ(call[7], -1);
}

TEST_F(DesktopNotifications, returnAtOnceWhenNoServiceListens) {
  Platform::DBusNotifications notifications;
  QElapsedTimer clock;
  clock.start();
  notifications.notify(QStringLiteral("Otimização concluída"), QStringLiteral("0 fotografias"));
  // Keeps the event loop running briefly; staying under 1000 ms shows notify returned without
  // waiting out a reply timeout.
  QTest::qWait(100);
  EXPECT_LT(clock.elapsed(), 1000);
}

#include "NotificationsBusTest.moc"
