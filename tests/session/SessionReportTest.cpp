/*
 * Tests SessionReport, the summary built from a list of ImageItems. It covers byte totals and a
 * rounded saved percentage over converted items only, a mode label, the list and label of output
 * folders, a plain Portuguese text for copying, and grouped rows that a view reads through Qt's
 * meta-object properties. Helpers build items with a fresh UUID and a chosen status, mode and
 * output folder. The fixture sets the default locale to Portuguese (Portugal) so that sizes print
 * with a decimal comma.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QMetaProperty>

#include "SessionReport.h"

using JXLConverter::ConversionOutput;
using JXLConverter::QualityMode;

namespace {

ImageItem item(const QString& path, ItemStatus status, std::optional<QualityMode> mode = {},
               std::optional<QString> folder = {}) {
  ImageItem result;
  result.id = QUuid::createUuid();
  result.url = path;
  result.status = std::move(status);
  result.mode = mode;
  result.outputFolder = std::move(folder);
  return result;
}

// Arguments are the output path, the original size and the new size, in that order, as the
// newBytes check in the first test shows.
ItemStatus done(const char* output, qint64 before, qint64 after) {
  return ItemStatus::done(ConversionOutput{output, before, after});
}

// Reads a property as a view does.
QVariant property(const SessionReport& report, const char* name) {
  const QMetaObject& meta = SessionReport::staticMetaObject;
  return meta.property(meta.indexOfProperty(name)).readOnGadget(&report);
}

SessionReport report(QList<ImageItem> items) {
  return SessionReport(QUuid::createUuid(), std::move(items));
}

// Sizes are written in the locale of the interface language.
class InPortuguese : public testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal)); }
  // Resets to the C locale so that the Portuguese formatting does not carry into other tests.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

class ASessionReport : public InPortuguese {};

TEST_F(ASessionReport, writesTheWholeSessionAsPlainText) {
  const QString resized = QStringLiteral("/Volumes/Arquivo/Fotos/Resized");
  const SessionReport r = report({
      item(QStringLiteral("/Volumes/Arquivo/Fotos/IMG_0001.jpg"),
           done("/Volumes/Arquivo/Fotos/Resized/IMG_0001.jxl", 4'200'000, 1'800'000),
           QualityMode::visual, resized),
      item(QStringLiteral("/Volumes/Arquivo/Fotos/IMG_0002.jpg"),
           ItemStatus::skipped(QStringLiteral("Já está otimizada — mantida a original")),
           QualityMode::visual, resized),
      item(QStringLiteral("/Volumes/Arquivo/Fotos/IMG_0003.heic"),
           ItemStatus::failed(QStringLiteral("Não foi possível ler a imagem")), QualityMode::visual,
           resized),
  });

  // 4,200,000 bytes prints as "4,2 MB", so sizes use decimal megabytes. The saving is 2,400,000 of
  // 4,200,000, or 57.1%, printed as 57%. Each group appears only when it has items.
  EXPECT_EQ(r.plainText().toStdString(),
            "Nimbra — 3 fotos\n"
            "Formato: JPEG XL · Visual\n"
            "Guardado em: /Volumes/Arquivo/Fotos/Resized\n"
            "Antes: 4,2 MB\n"
            "Depois: 1,8 MB\n"
            "Poupança: 2,4 MB (57%)\n"
            "\n"
            "Mais pequenas (1):\n"
            "  IMG_0001.jpg: 4,2 MB → 1,8 MB\n"
            "\n"
            "Já otimizadas (1):\n"
            "  IMG_0002.jpg\n"
            "\n"
            "Com erro (1):\n"
            "  IMG_0003.heic: Não foi possível ler a imagem");
  EXPECT_EQ(r.folderLabel(), QStringLiteral("Resized"));
  EXPECT_EQ(r.converted().size(), 1);
  EXPECT_EQ(r.converted().first().out.newBytes, 1'800'000);
  EXPECT_EQ(r.skipped().size(), 1);
  EXPECT_EQ(r.failed().size(), 1);
}

// The first item has no mode and the second is compact, yet the label reads "Compacto", so items
// without a mode are left out of the mode choice.
TEST_F(ASessionReport, ofOnlyCancelledPhotosShowsZeroBytesAndNoGroup) {
  const SessionReport r = report({
      item(QStringLiteral("/f/a.jpg"), ItemStatus::cancelled()),
      item(QStringLiteral("/f/b.jpg"), ItemStatus::cancelled(), QualityMode::compact,
           QStringLiteral("/f/Resized")),
  });
  EXPECT_EQ(r.plainText().toStdString(),
            "Nimbra — 2 fotos\n"
            "Formato: JPEG XL · Compacto\n"
            "Guardado em: /f/Resized\n"
            "Antes: 0 bytes\n"
            "Depois: 0 bytes\n"
            "Poupança: 0 bytes (0%)");
  EXPECT_EQ(r.cancelled().size(), 2);
  // With zero bytes before, the fraction is 0 rather than a division by zero.
  EXPECT_EQ(r.savedFraction(), 0.0);
}

TEST_F(ASessionReport, countsOnlyConvertedPhotosInItsByteTotals) {
  const SessionReport r = report({
      item(QStringLiteral("/f/a.jpg"), done("/f/R/a.jxl", 1'000'000, 400'000)),
      item(QStringLiteral("/f/b.jpg"), ItemStatus::skipped(QStringLiteral("x"))),
      item(QStringLiteral("/f/c.jpg"), ItemStatus::failed(QStringLiteral("y"))),
      item(QStringLiteral("/f/d.jpg"), done("/f/R/d.jxl", 1'000'000, 600'000)),
  });
  // Only a and d count: 1,000,000 + 1,000,000 before and 400,000 + 600,000 after; the skipped and
  // failed items add nothing.
  EXPECT_EQ(r.before(), 2'000'000);
  EXPECT_EQ(r.after(), 1'000'000);
  EXPECT_EQ(r.saved(), 1'000'000);
  EXPECT_DOUBLE_EQ(r.savedFraction(), 0.5);
  EXPECT_EQ(r.savedPercent(), 50);
  ASSERT_EQ(r.converted().size(), 2);
  EXPECT_EQ(r.converted()[1].item.url, QStringLiteral("/f/d.jpg"));
  // The header still counts all four items, not only the two converted ones.
  EXPECT_TRUE(r.plainText().startsWith(QStringLiteral("Nimbra — 4 fotos\n")));
}

TEST_F(ASessionReport, roundsItsPercentageHalfAwayFromZero) {
  struct Row {
    qint64 before, after, percent;
  };
  // 28.5 is 28.499999… when worked out in doubles.
  for (const Row& row : {Row{1000, 625, 38}, Row{1000, 715, 29}, Row{1000, 716, 28}, Row{3, 2, 33},
                         Row{200, 199, 1}, Row{1, 1, 0}}) {
    SCOPED_TRACE(row.after);
    const SessionReport r =
        report({item(QStringLiteral("/f/a.jpg"), done("/o", row.before, row.after))});
    EXPECT_EQ(r.savedPercent(), row.percent);
    EXPECT_TRUE(r.plainText().contains(QStringLiteral("(%1%)").arg(row.percent)));
  }
}

TEST_F(ASessionReport, withOnePhotoStillSaysFotos) {
  // The header has no singular form: one photo is still "fotos".
  EXPECT_TRUE(report({item(QStringLiteral("/f/a.jpg"), ItemStatus::cancelled())})
                  .plainText()
                  .startsWith(QStringLiteral("Nimbra — 1 fotos\n")));
}

TEST_F(ASessionReport, namesItsModeOnlyWhenEveryStartedPhotoUsedTheSameOne) {
  struct Row {
    std::vector<std::optional<QualityMode>> modes;
    const char* label;
  };
  // Items with no mode are ignored when others have one. A list with no mode at all, or no items
  // at all, gets "Vários modos".
  const Row rows[] = {
      {{QualityMode::visual, QualityMode::visual, std::nullopt}, "JPEG XL · Visual"},
      {{QualityMode::compatible}, "JPEG · Compatível"},
      {{QualityMode::lossless}, "JPEG XL · Sem perdas"},
      {{QualityMode::visual, QualityMode::compatible}, "Vários modos"},
      {{std::nullopt}, "Vários modos"},
      {{}, "Vários modos"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    QList<ImageItem> items;
    for (const auto& mode : row.modes) {
      items.append(item(QStringLiteral("/f/a.jpg"), ItemStatus::cancelled(), mode));
    }
    EXPECT_EQ(report(items).modeLabel().toStdString(), row.label);
  }
}

TEST_F(ASessionReport, listsItsFoldersOnceEachInPlainStringOrder) {
  const SessionReport two = report({
      item(QStringLiteral("/B/x.jpg"), done("/B/Resized/x.jxl", 10, 5), QualityMode::visual,
           QStringLiteral("/B/Resized")),
      item(QStringLiteral("/A/y.jpg"), done("/A/Resized/y.jxl", 10, 5), QualityMode::visual,
           QStringLiteral("/A/Resized")),
      item(QStringLiteral("/B/z.jpg"), done("/B/Resized/z.jxl", 10, 5), QualityMode::visual,
           QStringLiteral("/B/Resized")),
      item(QStringLiteral("/a/w.jpg"), ItemStatus::queued()),
  });
  // Each folder appears once, in plain string order ("/A" before "/B"); the queued item has no
  // output folder and adds none.
  EXPECT_EQ(two.folders(),
            (QStringList{QStringLiteral("/A/Resized"), QStringLiteral("/B/Resized")}));
  // With more than one folder the label is a count; with exactly one it is the folder's last name.
  EXPECT_EQ(two.folderLabel(), QStringLiteral("2 pastas"));
  EXPECT_TRUE(two.plainText().contains(QStringLiteral("\nGuardado em: /A/Resized, /B/Resized\n")));

  const SessionReport none = report({item(QStringLiteral("/f/a.jpg"), ItemStatus::cancelled())});
  EXPECT_TRUE(none.folders().isEmpty());
  EXPECT_EQ(none.folderLabel(), QStringLiteral("0 pastas"));

  const SessionReport trailingSlash =
      report({item(QStringLiteral("/f/a.jpg"), ItemStatus::cancelled(), QualityMode::visual,
                   QStringLiteral("/f/Saída/"))});
  // A trailing slash is ignored when taking the folder's last name.
  EXPECT_EQ(trailingSlash.folderLabel(), QStringLiteral("Saída"));
}

TEST_F(ASessionReport, offersItsGroupsAsRowsForAView) {
  const SessionReport r = report({
      item(QStringLiteral("/f/a.jpg"), done("/f/R/a.jxl", 4'200'000, 1'800'000)),
      item(QStringLiteral("/f/b.jpg"), ItemStatus::failed(QStringLiteral("Sem espaço"))),
  });
  const QVariantList converted = property(r, "converted").toList();
  ASSERT_EQ(converted.size(), 1);
  const QVariantMap row = converted.first().toMap();
  // Each converted row is a map with the file name, the size text in the same form as the plain
  // text, and the output path.
  EXPECT_EQ(row.value(QStringLiteral("name")), QStringLiteral("a.jpg"));
  EXPECT_EQ(row.value(QStringLiteral("sizes")), QStringLiteral("4,2 MB → 1,8 MB"));
  EXPECT_EQ(row.value(QStringLiteral("output")), QStringLiteral("/f/R/a.jxl"));
  const QVariantList failed = property(r, "failed").toList();
  ASSERT_EQ(failed.size(), 1);
  // Failed rows carry the status message under "message".
  EXPECT_EQ(failed.first().toMap().value(QStringLiteral("message")), QStringLiteral("Sem espaço"));
  EXPECT_EQ(property(r, "savedText").toString(), QStringLiteral("2,4 MB"));
  EXPECT_EQ(property(r, "savedPercent").toLongLong(), 57);
}
