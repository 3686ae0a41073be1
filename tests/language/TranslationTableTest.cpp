// The compiled English table against the sources: every text that lupdate finds in them must
// have a finished English translation in the table, with the placeholders of its Portuguese key.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "TempDir.h"

namespace {

struct Text {
  QString context;
  QString source;
  QString disambiguation;
  bool numerus = false;

  QString label() const { return QStringLiteral("  [%1] %2").arg(context, source); }
};

// How a failing test tells what to do.
const char* const howToTranslate =
    "Refresh the table from the sources with\n"
    "    cmake --build build --target update_translations\n"
    "then give each of these texts its English in resources/translations/nimbra_en.ts (with\n"
    "Qt Linguist, or by hand, removing type=\"unfinished\"):\n";

std::vector<Text> readTexts(const QString& tsFile) {
  QFile file(tsFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<Text> texts;
  QString context;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      Text text;
      text.context = context;
      text.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
          text.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
          text.disambiguation = xml.readElementText();
        } else {
          xml.skipCurrentElement();
        }
      }
      texts.push_back(text);
    }
  }
  return texts;
}

// The placeholders a text fills in (%1 … %99, %n; %L1 is %1 in the locale's digits).
QStringList placeholders(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("%L?(\\d{1,2}|n)"));
  QStringList found;
  for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
    found.append(match.captured(1));
  }
  found.sort();
  return found;
}

class TranslationTableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Every text of the sources, as lupdate finds it for a new, empty table.
    TempDir dir;
    const QString scan = QString::fromStdString((dir / "nimbra_en.ts").string());
    QProcess lupdate;
    lupdate.start(QStringLiteral(NIMBRA_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("@" NIMBRA_TRANSLATION_SOURCES), QStringLiteral("-ts"), scan});
    lupdate.waitForFinished(120000);
    s_lupdateOutput = QString::fromUtf8(lupdate.readAllStandardError());
    s_texts = readTexts(scan);
    s_table = std::make_unique<QTranslator>();
    s_tableLoaded = s_table->load(QStringLiteral(":/i18n/nimbra_en.qm"));
  }

  void SetUp() override {
    ASSERT_TRUE(s_tableLoaded) << "the program carries no compiled English table";
    // Guards against a scan that went wrong and found nothing to check.
    ASSERT_TRUE(std::any_of(s_texts.begin(), s_texts.end(),
                            [](const Text& t) { return t.source == QStringLiteral("Sem perdas"); }))
        << "lupdate found no texts in the sources: " << s_lupdateOutput.toStdString();
  }

  // The English of a text: one form, or the singular and the plural of a text with %n.
  static QStringList english(const Text& text) {
    const QByteArray context = text.context.toUtf8();
    const QByteArray source = text.source.toUtf8();
    const QByteArray disambiguation = text.disambiguation.toUtf8();
    const char* comment = text.disambiguation.isEmpty() ? nullptr : disambiguation.constData();
    if (!text.numerus) return {s_table->translate(context, source, comment)};
    return {s_table->translate(context, source, comment, 1),
            s_table->translate(context, source, comment, 2)};
  }

  static inline std::vector<Text> s_texts;
  static inline QString s_lupdateOutput;
  static inline std::unique_ptr<QTranslator> s_table;
  static inline bool s_tableLoaded = false;
};

TEST_F(TranslationTableTest, EveryTextOfTheSourcesHasAFinishedEnglishTranslation) {
  QStringList untranslated;
  for (const Text& text : s_texts) {
    const QStringList forms = english(text);
    if (std::any_of(forms.begin(), forms.end(), [](const QString& f) { return f.isEmpty(); })) {
      untranslated.append(text.label());
    }
  }
  EXPECT_TRUE(untranslated.isEmpty())
      << untranslated.size() << " text(s) have no finished English translation. " << howToTranslate
      << untranslated.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TranslationTableTest, EveryTranslationKeepsThePlaceholdersOfItsKey) {
  QStringList differing;
  for (const Text& text : s_texts) {
    for (const QString& form : english(text)) {
      if (!form.isEmpty() && placeholders(form) != placeholders(text.source)) {
        differing.append(text.label() + QStringLiteral("  →  ") + form);
      }
    }
  }
  EXPECT_TRUE(differing.isEmpty())
      << "These English texts fill in other placeholders than their Portuguese keys:\n"
      << differing.join(QLatin1Char('\n')).toStdString();
}

// A text used in several windows (a settings label and a menu's heading) is one text: its
// English must not change with the place, in words or in capitals.
TEST_F(TranslationTableTest, GivesEachPortugueseTextOneEnglishTextWhereverItIsUsed) {
  std::map<QString, std::map<QStringList, QStringList>> englishBySource;
  for (const Text& text : s_texts) {
    if (!text.disambiguation.isEmpty()) continue;  // told apart on purpose
    englishBySource[text.source][english(text)].append(text.context);
  }
  QStringList differing;
  for (const auto& [source, translations] : englishBySource) {
    if (translations.size() < 2) continue;
    QStringList ways;
    for (const auto& [forms, contexts] : translations)
      ways.append(QStringLiteral("“%1” in %2")
                      .arg(forms.join(QStringLiteral(" | ")), contexts.join(QStringLiteral(", "))));
    differing.append(QStringLiteral("  %1: %2").arg(source, ways.join(QStringLiteral("; "))));
  }
  EXPECT_TRUE(differing.isEmpty()) << "These texts are translated in more than one way:\n"
                                   << differing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
