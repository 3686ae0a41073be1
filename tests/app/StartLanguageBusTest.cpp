// The real program started with each stored language choice and each language of the user:
// its window must speak the expected language. The test reads the window as a screen reader
// does (see AccessibilityBus.h), on a virtual display of its own.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "AccessibilityBus.h"
#include "JsonSettings.h"
#include "LanguageSetting.h"
#include "TempDir.h"

namespace {

struct StartCase {
  const char* name;
  QVariant stored;       // the stored list; invalid: none
  const char* language;  // LANGUAGE, the user's languages in order; empty: unset
  const char* lang;      // LANG
  const char* expected;  // the start panel's button, as the window shows it
};
void PrintTo(const StartCase& row, std::ostream* out) { *out << row.name; }

const char* const portuguese = "Escolher fotografias…";
const char* const english = "Choose Photos…";

}  // namespace

class ANimbraStarting : public testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "no session bus: run this program under dbus-run-session";
    ASSERT_TRUE(m_accessibility.registered());

    ASSERT_TRUE(m_nimbra.startDisplay()) << "Xvfb could not be started";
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
    ASSERT_TRUE(m_nimbra.start(QStringLiteral(NIMBRA_PROGRAM),
                               QString::fromStdString(m_home.path().string()), environment));
  }

  // The names of the accessible objects the program has on show, once its window has filled
  // them in; empty if it shows none within the time.
  QStringList shownNames() {
    const AccessibleNode tree = waitForAccessibleTree(
        [](const AccessibleNode& node) {
          return node.name == QString::fromUtf8(portuguese) ||
                 node.name == QString::fromUtf8(english);
        },
        60000, [&] { return !m_nimbra.running(); });
    return namesOf(tree);
  }

  TempDir m_home;
  AccessibilityBus m_accessibility;
  NimbraOnDisplay m_nimbra;
};

TEST_P(ANimbraStarting, speaksTheLanguageOfTheStoredChoiceOrOfTheUser) {
  const StartCase& row = GetParam();
  start(row);
  const QStringList names = shownNames();
  ASSERT_TRUE(m_nimbra.running()) << "Nimbra ended";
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
