// The table chosen at start-up, installed from the compiled English table that the program
// carries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "InterfaceLanguage.h"

namespace {

using Choice = LanguageSetting::Choice;

// One start-up situation: the choice stored when Nimbra was launched, the system's preferred
// interface languages in order, and the language the install call must report and put in force.
struct StartCase {
  const char* name;
  Choice launched;
  QStringList uiLanguages;
  InterfaceLanguage expected;
};
// Lets gtest name a parameter row by its name, both in failure messages and in the test's name.
void PrintTo(const StartCase& row, std::ostream* out) { *out << row.name; }

class InterfaceLanguageTest : public testing::TestWithParam<StartCase> {
 protected:
  // Removes and deletes every translator the application owns as a child, then resets the default
  // locale to the system's, so the next row starts with no table and the usual number formatting.
  void TearDown() override {
    for (QTranslator* table : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(table);
      delete table;
    }
    QLocale::setDefault(QLocale::system());
  }
};

TEST_P(InterfaceLanguageTest, ShowsTheTextsAndNumbersOfTheChosenLanguage) {
  const StartCase& row = GetParam();
  EXPECT_EQ(installInterfaceLanguage(*QCoreApplication::instance(), row.launched, row.uiLanguages),
            row.expected);

  // The keys are the Portuguese texts, so without the English table translate returns them
  // unchanged; with it, even the plural key with n = 1 must come back as the English singular.
  const bool english = row.expected == InterfaceLanguage::english;
  EXPECT_EQ(QCoreApplication::translate("QualityMode", "Sem perdas"),
            english ? "Lossless" : "Sem perdas");
  EXPECT_EQ(QCoreApplication::translate("SessionReport", "Nimbra — %n fotos", nullptr, 1),
            english ? "Nimbra — 1 photo" : "Nimbra — 1 fotos");
  EXPECT_EQ(QLocale().language(), english ? QLocale::English : QLocale::Portuguese);
}

// An explicit choice wins over the system list. Under system, the first listed language decides:
// "de-DE" before "pt-PT" gives English rather than skipping to Portuguese, any Portuguese region
// or a bare "pt" gives Portuguese, and an empty list gives English.
INSTANTIATE_TEST_SUITE_P(
    InterfaceLanguage, InterfaceLanguageTest,
    testing::Values(
        StartCase{"PortugueseOnAnEnglishSystem",
                  Choice::portuguese,
                  {"en-US"},
                  InterfaceLanguage::portuguese},
        StartCase{
            "EnglishOnAPortugueseSystem", Choice::english, {"pt-PT"}, InterfaceLanguage::english},
        StartCase{
            "SystemPortuguese", Choice::system, {"pt-PT", "en-US"}, InterfaceLanguage::portuguese},
        StartCase{
            "SystemBrazilianPortuguese", Choice::system, {"pt-BR"}, InterfaceLanguage::portuguese},
        StartCase{"SystemBarePortuguese", Choice::system, {"pt"}, InterfaceLanguage::portuguese},
        StartCase{"SystemBritishEnglish", Choice::system, {"en-GB"}, InterfaceLanguage::english},
        StartCase{"SystemGermanBeforePortuguese",
                  Choice::system,
                  {"de-DE", "pt-PT"},
                  InterfaceLanguage::english},
        StartCase{"SystemWithoutLanguages", Choice::system, {}, InterfaceLanguage::english}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
