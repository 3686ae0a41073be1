/*
 * Checks the launcher's progress and attention paths against a private session bus. The fixture
 * subscribes a listener to every launcher-entry Update signal. Each test changes the launcher and
 * then calls next() to wait for a new signal. The signal's first argument names the app's desktop
 * entry, and its second is a string-to-variant map that properties() decodes. Attention requests
 * do not go through the bus: they go through the callback handed to the constructor.
 */
#include <QDBusArgument>
#include <QDBusMessage>
#include <QVariantMap>

#include "BusFixture.h"
#include "UnityLauncher.h"

namespace {

// Collects every matched Update signal in arrival order, keeping the whole message so that path,
// signature and arguments can all be checked.
class UpdateListener : public QObject {
  Q_OBJECT

 public:
  QList<QDBusMessage> updates;

 public slots:
  void update(const QDBusMessage& message) { updates.append(message); }
};

// The second argument is the a{sv} map and arrives wrapped in a QDBusArgument, which qdbus_cast
// unpacks into a QVariantMap.
QVariantMap properties(const QDBusMessage& update) {
  return qdbus_cast<QVariantMap>(update.arguments().at(1));
}

}  // namespace

class TheLauncherEntry : public OnASessionBus {
 protected:
  void SetUp() override {
    OnASessionBus::SetUp();
    // Empty service and path match the signal from any sender and any object, so the test learns
    // the object path from the signal itself rather than assuming it.
    ASSERT_TRUE(desktop().connect(QString(), QString(),
                                  QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), &listener, SLOT(update(QDBusMessage))));
  }

  // Waits for the next Update signal.
  QDBusMessage next() {
    // Counts the updates already held so that only a signal arriving after this call ends the
    // wait. On the 5-second timeout an empty message is returned, whose type then fails the
    // caller's ASSERT.
    const qsizetype seen = listener.updates.size();
    if (!QTest::qWaitFor([&] { return listener.updates.size() > seen; }, 5000)) return {};
    return listener.updates.last();
  }

  UpdateListener listener;
};

TEST_F(TheLauncherEntry, showsTheProgressOnNimbrasIcon) {
  Platform::UnityLauncher launcher;
  launcher.setProgress(0.375);

  const QDBusMessage update = next();
  ASSERT_EQ(update.type(), QDBusMessage::SignalMessage);
  EXPECT_EQ(update.path(), launcher.objectPath());
  EXPECT_TRUE(update.path().startsWith(QStringLiteral("/com/canonical/unity/launcherentry/")));
  EXPECT_EQ(update.signature(), QStringLiteral("sa{sv}"));
  EXPECT_EQ(update.arguments().at(0), QStringLiteral("application://nimbra.desktop"));
  // With a value, the map holds both the progress and progress-visible set to true.
  EXPECT_EQ(properties(update), (QVariantMap{{QStringLiteral("progress"), 0.375},
                                             {QStringLiteral("progress-visible"), true}}));
}

TEST_F(TheLauncherEntry, hidesTheProgressWhenThereIsNone) {
  Platform::UnityLauncher launcher;
  launcher.setProgress(std::nullopt);

  const QDBusMessage update = next();
  ASSERT_EQ(update.type(), QDBusMessage::SignalMessage);
  EXPECT_EQ(properties(update), (QVariantMap{{QStringLiteral("progress-visible"), false}}));
}

TEST_F(TheLauncherEntry, keepsTheProgressWithinZeroToOne) {
  Platform::UnityLauncher launcher;
  // 1.7 is clamped to 1.0 and -0.2 to 0.0. Each assignment emits its own signal, so next() pairs
  // each setProgress with its update.
  launcher.setProgress(1.7);
  EXPECT_EQ(properties(next()).value(QStringLiteral("progress")), 1.0);
  launcher.setProgress(-0.2);
  EXPECT_EQ(properties(next()).value(QStringLiteral("progress")), 0.0);
}

TEST(ALauncher, asksForAttentionThroughTheGivenRequest) {
  int requests = 0;
  // Counting the callback proves requestAttention calls it exactly once. The launcher built
  // without one must return without calling anything.
  Platform::UnityLauncher launcher([&] { ++requests; });
  launcher.requestAttention();
  EXPECT_EQ(requests, 1);
  Platform::UnityLauncher silent;
  silent.requestAttention();  // no request given: nothing to call
}

#include "LauncherBusTest.moc"
