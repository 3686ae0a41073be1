/*
 * Tests Platform::jsonSettingsFormat, a QSettings format kept as a JSON file. Every value and its
 * type must survive a write and a fresh read, the file must stay readable JSON, a damaged file
 * must read as empty and be replaced by the next write, hand-written JSON must be understood, and
 * the default path must follow XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QSize>
#include <QUrl>

#include "JsonSettings.h"
#include "TempDir.h"

namespace {

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

struct Row {
  const char* key;
  QVariant value;
};

}  // namespace

// QSettings keeps what it wrote in memory, so every read below goes through a copy of the file
// that no QSettings has seen: only then does the value come from the JSON text.
TEST(AJsonSettingsFile, keepsEveryValueAndItsTypeAcrossAWriteAndARead) {
  TempDir dir;
  // Several values are ones plain JSON loses: 9007199254740993 is 2^53 + 1, which a double rounds
  // to 2^53; texts that look like a boolean, a number or a "$double" tag must stay strings; URLs,
  // bytes and a QSize must come back as their own types; a map whose key starts with "$" must stay
  // a map.
  const QList<Row> rows = {
      {"on", true},
      {"off", false},
      {"count", 42},
      {"big", qint64(9007199254740993)},  // beyond the doubles' exact integers
      {"negative", -7},
      {"wholeDouble", 1000.0},
      {"fraction", 0.25},
      {"text", QStringLiteral("Fotografias — “Verão” ✓")},
      {"textThatLooksLikeABoolean", QStringLiteral("true")},
      {"textThatLooksLikeANumber", QStringLiteral("1920")},
      {"textThatLooksLikeATag", QStringLiteral("{\"$double\": 1}")},
      {"languages", QStringList{QStringLiteral("pt-PT"), QStringLiteral("en")}},
      {"noLanguages", QStringList{}},
      {"mixed", QVariantList{1, QStringLiteral("a"), 2.5, true}},
      {"folder", QUrl::fromLocalFile(QStringLiteral("/tmp/Fotos de férias/100% #1"))},
      {"link", QUrl(QStringLiteral("https://example.org/a?b=c"))},
      {"map", QVariantMap{{QStringLiteral("$url"), 3}, {QStringLiteral("b"), 1.5}}},
      {"bytes", QByteArray("\x00\xff\x10", 3)},
      {"window/size", QSize(460, 640)},
  };
  {
    QSettings settings(qpath(dir / "written.json"), Platform::jsonSettingsFormat());
    for (const Row& row : rows) settings.setValue(QString::fromLatin1(row.key), row.value);
    // Syncing and checking the status while the object lives catches a failed write before the
    // copy is taken.
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
  }
  std::filesystem::copy_file(dir / "written.json", dir / "copy.json");

  QSettings read(qpath(dir / "copy.json"), Platform::jsonSettingsFormat());
  EXPECT_EQ(read.status(), QSettings::NoError);
  // "window/size" must come back as one key, so a slash in a key adds no extra entries.
  EXPECT_EQ(read.allKeys().size(), rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const QVariant value = read.value(QString::fromLatin1(row.key));
    // The type is checked apart from the value, since QVariant can compare as equal across types,
    // say an int and a double holding the same number.
    EXPECT_EQ(value.metaType(), row.value.metaType()) << value.typeName();
    EXPECT_EQ(value, row.value);
  }
}

TEST(AJsonSettingsFile, writesPlainJsonThatAPersonCanRead) {
  TempDir dir;
  {
    QSettings settings(qpath(dir / "nimbra.json"), Platform::jsonSettingsFormat());
    settings.setValue(QStringLiteral("mode"), QStringLiteral("compact"));
    settings.setValue(QStringLiteral("maxSize"), 2560);
    settings.setValue(QStringLiteral("dockProgress"), false);
  }
  // QSettings writes when it is destroyed at the end of the block above, so the file exists by
  // now.
  const std::string text = readFile(dir / "nimbra.json");
  // The spaces after the colons show the file is indented JSON rather than compact text.
  EXPECT_NE(text.find("\"mode\": \"compact\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"maxSize\": 2560"), std::string::npos) << text;
  EXPECT_NE(text.find("\"dockProgress\": false"), std::string::npos) << text;
}

TEST(AJsonSettingsFile, readsADamagedFileAsEmptyAndReplacesItOnTheNextWrite) {
  TempDir dir;
  // A cut-off object, a top-level array and binary bytes: each must read as holding no keys.
  for (const std::string damaged : {"{\"mode\": \"compact\", ", "[1, 2]", "\x89PNG\r\n"}) {
    SCOPED_TRACE(damaged);
    const std::filesystem::path file = dir / "damaged.json";
    // Removes the file the previous round rewrote, so each round starts from its own damaged text.
    std::filesystem::remove(file);
    writeFile(file, damaged);
    {
      QSettings settings(qpath(file), Platform::jsonSettingsFormat());
      EXPECT_TRUE(settings.allKeys().isEmpty());
      EXPECT_FALSE(settings.value(QStringLiteral("mode")).isValid());
      // Writing here replaces the damaged file entirely: the "mode" of the cut-off object is not
      // recovered, so only maxEffort is read back.
      settings.setValue(QStringLiteral("maxEffort"), true);
    }
    std::filesystem::copy_file(file, dir / "copy.json",
                               std::filesystem::copy_options::overwrite_existing);
    QSettings read(qpath(dir / "copy.json"), Platform::jsonSettingsFormat());
    EXPECT_EQ(read.status(), QSettings::NoError);
    EXPECT_EQ(read.allKeys(), QStringList{QStringLiteral("maxEffort")});
    EXPECT_EQ(read.value(QStringLiteral("maxEffort")), QVariant(true));
  }
}

TEST(AJsonSettingsFile, readsAHandWrittenObjectAsAMapAndItsNumbersAsNumbers) {
  TempDir dir;
  writeFile(dir / "hand.json",
            R"({"lifetimeSaved": 1500.5, "lifetimePhotos": 3, "window": {"x": 1}, "n": null})");
  QSettings read(qpath(dir / "hand.json"), Platform::jsonSettingsFormat());
  // A number with a fraction reads as a double and a whole one as an int; a nested object becomes
  // a QVariantMap, and a null is left out.
  EXPECT_EQ(read.value(QStringLiteral("lifetimeSaved")).metaType().id(), QMetaType::Double);
  EXPECT_EQ(read.value(QStringLiteral("lifetimeSaved")).toDouble(), 1500.5);
  EXPECT_EQ(read.value(QStringLiteral("lifetimePhotos")).metaType().id(), QMetaType::Int);
  EXPECT_EQ(read.value(QStringLiteral("window")), QVariant(QVariantMap{{QStringLiteral("x"), 1}}));
  EXPECT_FALSE(read.contains(QStringLiteral("n")));
}

TEST(TheDefaultSettingsPath, liesInTheUsersConfigurationFolder) {
  TempDir dir;
  // The variable is saved and put back so that later tests in the process see the original value.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
  EXPECT_EQ(Platform::defaultSettingsPath(), qpath(dir / "nimbra/nimbra.json"));
  qputenv("XDG_CONFIG_HOME", saved);
}
