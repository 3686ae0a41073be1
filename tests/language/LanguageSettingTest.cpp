// The interface language the user picks: how the stored list is read, how every pick is
// stored, and how Nimbra starts itself again.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "JsonSettings.h"
#include "LanguageSetting.h"
#include "TempDir.h"

namespace {

using Choice = LanguageSetting::Choice;

// Each test gets its own temporary folder holding one settings file, which is all the
// LanguageSettings built by make share.
class LanguageSettingTest : public testing::Test {
 protected:
  QString path(const std::string& name) const {
    return QString::fromStdString((m_dir / name).string());
  }
  QString settingsPath() const { return path("nimbra.json"); }

  // Writes a preference into the file, as another part of Nimbra (or a hand edit) would.
  void store(const char* key, const QVariant& value) const {
    QSettings settings(settingsPath(), Platform::jsonSettingsFormat());
    settings.setValue(QLatin1String(key), value);
  }

  // The file as the next start reads it, once the settings made so far have written it.
  QJsonObject stored() const {
    // Waits on every store made so far so that the file holds each pick already made; a missing or
    // unreadable file reads as an empty object.
    for (const auto& store : m_stores) store->waitForWrites();
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // Gives the setting a fresh store on the test's file and keeps it so stored() can wait on its
  // writes; the caller's other environment fields pass through unchanged.
  std::unique_ptr<LanguageSetting> make(LanguageSetting::Environment environment = {}) const {
    environment.settings = std::make_shared<Platform::SettingsStore>(settingsPath());
    m_stores.push_back(environment.settings);
    return std::make_unique<LanguageSetting>(std::move(environment));
  }

  TempDir m_dir;
  // Mutable because make and stored are const yet record and flush the stores.
  mutable std::vector<std::shared_ptr<Platform::SettingsStore>> m_stores;
};

// ---- Reading the stored list at start-up

struct StoredCase {
  const char* name;
  QVariant stored;  // invalid: nothing stored
  Choice expected;
};
void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.name; }

class StoredListTest : public LanguageSettingTest,
                       public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredListTest, GivesTheLanguageInForce) {
  const StoredCase& row = GetParam();
  // An unrelated key is written first, so each row reads the language from a file that also holds
  // other preferences.
  store("mode", QStringLiteral("compact"));
  if (row.stored.isValid()) store(LanguageSetting::storedKey, row.stored);

  const auto setting = make();
  EXPECT_EQ(setting->launched(), row.expected);
  EXPECT_EQ(setting->choice(), row.expected);
  EXPECT_FALSE(setting->needsRestart());
}

// Only two stored forms give a pick: a list starting "pt-PT" reads as Portuguese, and exactly
// {"en"} as English. A bare "pt", "en-GB", the word "system", an empty list, a lone string, a list
// holding a number or a boolean all read as system.
INSTANTIATE_TEST_SUITE_P(
    LanguageSetting, StoredListTest,
    testing::Values(StoredCase{"NothingStored", QVariant(), Choice::system},
                    StoredCase{"PortugueseFirst", QStringList{"pt-PT", "en"}, Choice::portuguese},
                    StoredCase{"English", QStringList{"en"}, Choice::english},
                    StoredCase{"BarePortuguese", QStringList{"pt"}, Choice::system},
                    StoredCase{"EnglishOfARegion", QStringList{"en-GB"}, Choice::system},
                    StoredCase{"SystemWritten", QStringList{"system"}, Choice::system},
                    StoredCase{"EmptyList", QStringList{}, Choice::system},
                    StoredCase{"StringNotList", QStringLiteral("en"), Choice::system},
                    StoredCase{"ListNotAllStrings", QVariantList{QStringLiteral("en"), 1},
                               Choice::system},
                    StoredCase{"Boolean", true, Choice::system}),
    [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

// ---- Picking a language

TEST_F(LanguageSettingTest, PickingEnglishAndBackStoresTheListAndThenRemovesIt) {
  store("mode", QStringLiteral("compact"));
  const auto setting = make();
  ASSERT_EQ(setting->launched(), Choice::system);
  QSignalSpy changes(setting.get(), &LanguageSetting::choiceChanged);

  // A pick other than the launched one writes {"en"} at once, asks for a restart and emits
  // choiceChanged once.
  setting->setChoice(Choice::english);
  EXPECT_EQ(stored().value(LanguageSetting::storedKey), QJsonArray{"en"});
  EXPECT_TRUE(setting->needsRestart());
  EXPECT_EQ(changes.count(), 1);
  // A second setting made from the same file is what the next start would find: it launches in
  // English.
  EXPECT_EQ(make()->launched(), Choice::english);  // what the next start finds

  setting->setChoiceName(QStringLiteral("de"));  // not a choice: nothing happens
  EXPECT_EQ(setting->choice(), Choice::english);
  EXPECT_EQ(stored().value(LanguageSetting::storedKey), QJsonArray{"en"});

  // Going back to the launched choice removes the key instead of writing "system", clears the
  // restart flag, and leaves the other keys in place.
  setting->setChoiceName(QStringLiteral("system"));
  EXPECT_FALSE(stored().contains(LanguageSetting::storedKey));
  EXPECT_FALSE(setting->needsRestart());
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(stored().value("mode"), QStringLiteral("compact"));  // other preferences stay
}

TEST_F(LanguageSettingTest, PickingTheLaunchedLanguageAgainStoresItsOwnOneElementList) {
  // The stored list has two entries; picking the same language rewrites it as {"pt-PT"}, yet since
  // nothing changed it emits no signal and needs no restart.
  store(LanguageSetting::storedKey, QStringList{"pt-PT", "en"});
  const auto setting = make();
  QSignalSpy changes(setting.get(), &LanguageSetting::choiceChanged);

  setting->setChoice(Choice::portuguese);
  EXPECT_EQ(stored().value(LanguageSetting::storedKey), QJsonArray{"pt-PT"});
  EXPECT_FALSE(setting->needsRestart());
  EXPECT_EQ(changes.count(), 0);
}

// ---- Relaunching

TEST_F(LanguageSettingTest, RelaunchQuitsEvenWhenTheShellCannotStart) {
  int quits = 0;
  // The shell path names nothing, so the new process cannot start; quit must still run exactly
  // once.
  const auto setting = make({.shell = path("no-such-shell"), .quit = [&] { ++quits; }});
  setting->relaunch();
  EXPECT_EQ(quits, 1);
}

TEST_F(LanguageSettingTest, RelaunchRunsTheProgramAgainThroughTheShell) {
  // A program whose path a shell would misread if the path were part of the script.
  const std::string program = "it's \"Nimbra\" $HOME; exit 3";
  const std::filesystem::path marker = m_dir / "started";
  // The program written here records $0, its own path as it was started, into the marker file, so
  // the marker equals the path only if the path arrived unaltered.
  writeFile(m_dir / program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.string() + "'\n");
  // owner_all gives the owner execute permission, so the file can be run.
  std::filesystem::permissions(m_dir / program, std::filesystem::perms::owner_all);
  int quits = 0;
  const auto setting = make({.programPath = path(program), .quit = [&] { ++quits; }});

  setting->relaunch();
  EXPECT_EQ(quits, 1);
  // relaunch returns before the started program has run, so the marker is awaited for up to 10 s.
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 10000));
  QTest::qWait(100);  // the program may still be writing
  EXPECT_EQ(readFile(marker), (m_dir / program).string());
}

}  // namespace
