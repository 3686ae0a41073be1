// The real program started with each stored language choice and each language of the user:
// its window must speak the expected language. The test reads the window as a screen reader
// does, through the accessibility tree that Qt publishes over AT-SPI, on a virtual display of
// its own, with this test answering as the accessibility bus (which is the private session
// bus of dbus-run-session).
#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <functional>

#include "JsonSettings.h"
#include "LanguageSetting.h"
#include "TempDir.h"

namespace {

// What a desktop's accessibility bus launcher offers on the session bus: the bus's address
// (here the session bus itself) and the switch that turns accessibility on.
class AccessibilityBus final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

 public:
  explicit AccessibilityBus(QObject* parent) : QDBusAbstractAdaptor(parent) {}

 public Q_SLOTS:
  QString GetAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }
};

class AccessibilityStatus final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
  Q_PROPERTY(bool IsEnabled READ enabled)
  Q_PROPERTY(bool ScreenReaderEnabled READ enabled)

 public:
  explicit AccessibilityStatus(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  bool enabled() const { return true; }
};

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, 3000);
}

// Whether an accessible object is on show: AT-SPI's "showing" state.
bool isShowing(const QString& service, const QString& path) {
  constexpr uint showing = 1u << 25;
  const QDBusMessage state = call(service, path, accessibleInterface, QStringLiteral("GetState"));
  if (state.type() != QDBusMessage::ReplyMessage) return false;
  QList<uint> bits;
  state.arguments().value(0).value<QDBusArgument>() >> bits;
  return !bits.isEmpty() && (bits.first() & showing);
}

// The names of the accessible objects a program on the bus has on show, depth first; empty
// for a connection that publishes none.
QStringList shownAccessibleNames(const QString& service) {
  QStringList names;
  std::function<void(const QString&, int)> visit = [&](const QString& path, int depth) {
    const QDBusMessage name =
        call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {accessibleInterface, QStringLiteral("Name")});
    if (name.type() != QDBusMessage::ReplyMessage || depth > 60) return;
    if (isShowing(service, path)) {
      names.append(name.arguments().value(0).value<QDBusVariant>().variant().toString());
    }
    const QDBusMessage children =
        call(service, path, accessibleInterface, QStringLiteral("GetChildren"));
    if (children.type() != QDBusMessage::ReplyMessage) return;
    const QDBusArgument list = children.arguments().value(0).value<QDBusArgument>();
    QStringList paths;
    list.beginArray();
    while (!list.atEnd()) {
      QString owner;
      QDBusObjectPath child;
      list.beginStructure();
      list >> owner >> child;
      list.endStructure();
      paths.append(child.path());
    }
    list.endArray();
    for (const QString& child : paths) visit(child, depth + 1);
  };
  visit(rootPath, 0);
  return names;
}

struct StartCase {
  const char* name;
  QVariant stored;          // the stored list; invalid: none
  const char* language;     // LANGUAGE, the user's languages in order; empty: unset
  const char* lang;         // LANG
  const char* expected;     // the start panel's button, as the window shows it
};
void PrintTo(const StartCase& row, std::ostream* out) { *out << row.name; }

const char* const portuguese = "Escolher fotografias…";
const char* const english = "Choose Photos…";

}  // namespace

class ANimbraStarting : public testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "no session bus: run this program under dbus-run-session";
    new AccessibilityBus(&m_accessibility);
    new AccessibilityStatus(&m_accessibility);
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/a11y/bus"), &m_accessibility,
                                   QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.a11y.Bus")));

    // A display of its own; Xvfb writes the number it took once it is ready.
    m_display.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24")});
    ASSERT_TRUE(m_display.waitForStarted(10000)) << "Xvfb could not be started";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_display.canReadLine(); }, 20000));
    m_displayName = QLatin1Char(':') + QString::fromLatin1(m_display.readLine()).trimmed();
  }

  void TearDown() override {
    if (m_nimbra.state() != QProcess::NotRunning) {
      m_nimbra.terminate();
      if (!m_nimbra.waitForFinished(10000)) m_nimbra.kill();
      m_nimbra.waitForFinished();
    }
    m_display.terminate();
    m_display.waitForFinished(10000);
    QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.a11y.Bus"));
    QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/org/a11y/bus"));
  }

  QString path(const char* name) const { return QString::fromStdString((m_home / name).string()); }

  void start(const StartCase& row) {
    // Nimbra's preferences as a previous run left them.
    if (row.stored.isValid()) {
      QSettings preferences(path("config") + QStringLiteral("/nimbra/nimbra.json"),
                            Platform::jsonSettingsFormat());
      preferences.setValue(QLatin1String(LanguageSetting::storedKey), row.stored);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"}) {
      environment.remove(QLatin1String(variable));
    }
    if (*row.language) environment.insert(QStringLiteral("LANGUAGE"), QLatin1String(row.language));
    environment.insert(QStringLiteral("LANG"), QLatin1String(row.lang));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    m_nimbra.setProcessEnvironment(environment);
    m_nimbra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_nimbra.start(QStringLiteral(NIMBRA_PROGRAM), {});
    ASSERT_TRUE(m_nimbra.waitForStarted(10000));
  }

  // The names of the accessible objects the program has on show, once its window has filled
  // them in; empty if it shows none within the time.
  QStringList shownNames() {
    QStringList names;
    const QString self = QDBusConnection::sessionBus().baseService();
    QTest::qWaitFor(
        [&] {
          if (m_nimbra.state() == QProcess::NotRunning) return true;
          const QStringList services =
              QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
          for (const QString& service : services) {
            if (!service.startsWith(QLatin1Char(':')) || service == self) continue;
            names = shownAccessibleNames(service);
            if (names.contains(QString::fromUtf8(portuguese)) ||
                names.contains(QString::fromUtf8(english)))
              return true;
          }
          return false;
        },
        60000);
    return names;
  }

  TempDir m_home;
  QObject m_accessibility;
  QProcess m_display;
  QString m_displayName;
  QProcess m_nimbra;
};

TEST_P(ANimbraStarting, speaksTheLanguageOfTheStoredChoiceOrOfTheUser) {
  const StartCase& row = GetParam();
  start(row);
  const QStringList names = shownNames();
  ASSERT_NE(m_nimbra.state(), QProcess::NotRunning) << "Nimbra ended";
  EXPECT_TRUE(names.contains(QString::fromUtf8(row.expected)))
      << "shown: " << names.join(QStringLiteral(" | ")).toStdString();
  // Nothing of the other language.
  const char* other = row.expected == portuguese ? english : portuguese;
  EXPECT_FALSE(names.contains(QString::fromUtf8(other)));
}

INSTANTIATE_TEST_SUITE_P(
    StoredChoices, ANimbraStarting,
    testing::Values(
        StartCase{"PortugueseStoredForAnEnglishUser", QStringList{"pt-PT"}, "en_US:en",
                  "en_US.UTF-8", portuguese},
        StartCase{"EnglishStoredForAPortugueseUser", QStringList{"en"}, "pt_PT:pt", "pt_PT.UTF-8",
                  english},
        StartCase{"NoneForAPortugueseUser", QVariant(), "pt_PT:pt", "pt_PT.UTF-8", portuguese},
        StartCase{"NoneForABrazilianUserByLangAlone", QVariant(), "", "pt_BR.UTF-8", portuguese},
        StartCase{"NoneForAGermanUser", QVariant(), "de_DE:de", "de_DE.UTF-8", english}),
    [](const auto& info) { return std::string(info.param.name); });

#include "StartLanguageBusTest.moc"
