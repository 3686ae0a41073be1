/*
 * Tests that converting an already converted photo again, after its quality mode or size setting
 * changed, replaces its earlier result. The fixture converts one 100-byte photo into a 10-byte
 * result, using an encoder that reads its result size from a file at run time; `setResultSize`
 * rewrites that file before the next run. The tests follow the lifetime counters: the old saving
 * is taken off when reprocessing starts, and the new one is added when the report comes. They also
 * check that a result which is not smaller brings the old one back, and that the old result is
 * hidden and journalled while its photo encodes. Finally, two photos with one stem never overwrite
 * each other's results.
 */
#include <set>

#include "SessionFixture.h"
#include "WorkJournal.h"

using JXLConverter::MaxSize;
using JXLConverter::QualityMode;

namespace {

// An encoder whose result size is read from a file the test writes: 10 bytes by default.
std::filesystem::path sizedEncoder(const std::filesystem::path& dir) {
  // The folder is put into the script rather than the size itself, so the size file is read on
  // every run and a later `setResultSize` changes later results.
  const std::string d = dir.string();
  writeFile(dir / "size", "10");
  // `head -c N /dev/zero` writes N zero bytes to the encoder's second argument, the output path.
  return writeEncoder(dir / "cjxl", "head -c \"$(cat '" + d + "/size')\" /dev/zero > \"$2\"");
}

}  // namespace

class Reprocessing : public SessionTest {
 protected:
  void SetUp() override {
    m_model = makeModel(environment(sizedEncoder(m_dir / "enc")));
    m_photo = m_dir / "A" / "p.jpg";
    writeFile(m_photo, fixtures::tinyPhoto(100));
    m_model->addPaths({q(m_photo)});
    // The first conversion turns 100 bytes into 10, so the lifetime saving is 100 − 10 = 90 over
    // one photo.
    ASSERT_TRUE(waitForReport(*m_model));
    // The first report is cleared so that the report each test waits for afterwards is the one
    // from its own reprocess.
    m_model->sessionEnd().clearReport();
    ASSERT_EQ(m_model->preferences().lifetimeSaved(), 90);
    ASSERT_EQ(m_model->preferences().lifetimePhotos(), 1);
  }

  void setResultSize(int bytes) { writeFile(m_dir / "enc" / "size", std::to_string(bytes)); }
  // The result lands in a "Resized" folder beside the photo, named by the photo's stem with a .jxl
  // extension.
  std::filesystem::path result() const { return m_dir / "A" / "Resized" / "p.jxl"; }

  std::unique_ptr<AppModel> m_model;
  std::filesystem::path m_photo;
};

// The offer follows the settings against the ones the photo was converted with, so setting the
// size back to original withdraws it again.
TEST_F(Reprocessing, isOfferedOnlyWhenTheModeOrSizeDiffersAndThePhotoIsStillThere) {
  EXPECT_FALSE(m_model->canReprocess());
  m_model->preferences().setMaxSize(MaxSize::web);
  EXPECT_TRUE(m_model->canReprocess());
  m_model->preferences().setMaxSize(MaxSize::original);
  EXPECT_FALSE(m_model->canReprocess());
  m_model->preferences().setMode(QualityMode::compact);
  EXPECT_TRUE(m_model->canReprocess());
  std::filesystem::remove(m_photo);
  EXPECT_FALSE(m_model->canReprocess());
  m_model->reprocess();  // nothing to do: the photo is gone
  EXPECT_EQ(m_model->items().at(0).status.kind(), ItemKind::done);
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 1);
}

// A 30-byte result from the 100-byte photo gives a new saving of 70, replacing the first saving of
// 90.
TEST_F(Reprocessing, replacesThePreviousResultAndCountsThePhotoOnce) {
  m_model->preferences().setMode(QualityMode::compact);
  setResultSize(30);
  m_model->reprocess();
  EXPECT_EQ(m_model->items().at(0).previousOutput, q(result()));
  EXPECT_EQ(m_model->preferences().lifetimeSaved(), 0);  // the old saving is taken away at once…
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 0);
  EXPECT_TRUE(m_model->sessionEnd().reportedIDs().isEmpty());
  ASSERT_TRUE(waitForReport(*m_model));
  EXPECT_EQ(m_model->preferences().lifetimeSaved(), 70);  // …and the new one added
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 1);
  EXPECT_EQ(std::filesystem::file_size(result()), 30u);
  EXPECT_EQ(m_model->items().at(0).mode, QualityMode::compact);
  EXPECT_EQ(m_model->sessionEnd().report()->items().size(), 1);
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
}

// 200 bytes is more than the 100-byte photo, so the item is skipped and the 10-byte first result
// is put back. Its saving stays removed and the photo is no longer counted.
TEST_F(Reprocessing, restoresThePreviousResultWhenTheNewOneIsNotSmaller) {
  m_model->preferences().setMode(QualityMode::compact);
  setResultSize(200);
  m_model->reprocess();
  ASSERT_TRUE(waitForReport(*m_model));
  EXPECT_EQ(m_model->items().at(0).status,
            ItemStatus::skipped("Já está otimizada — mantida a original"));
  EXPECT_EQ(std::filesystem::file_size(result()), 10u);
  EXPECT_EQ(m_model->preferences().lifetimeSaved(), 0);
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 0);
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());

  // A skipped item is queued again without a previous result.
  setResultSize(20);
  m_model->reprocess();
  EXPECT_FALSE(m_model->items().at(0).previousOutput);
  // The report from the first reprocess was never cleared, so `isWorking` rather than
  // `waitForReport` marks the end of this run.
  ASSERT_TRUE(waitFor([&] { return !m_model->isWorking(); }));
  EXPECT_EQ(std::filesystem::file_size(result()), 20u);
}

// The encoder lists its output folder into "seen" and copies every journal record into "record"
// before it writes a one-byte result, so both files show the state while the photo was encoding.
TEST_F(Reprocessing, hidesThePreviousResultWhileItsPhotoConvertsAndRecordsItFirst) {
  writeFile(m_dir / "enc" / "cjxl",
            "#!/bin/sh\nls -a \"$(dirname \"$2\")\" > '" + (m_dir / "enc" / "seen").string() +
                "'\ncat '" + (m_dir / "journal").string() + "'/*/*.json > '" +
                (m_dir / "enc" / "record").string() + "'\nprintf x > \"$2\"\n");
  m_model->preferences().setMode(QualityMode::compact);
  m_model->reprocess();
  ASSERT_TRUE(waitForReport(*m_model));
  const QString seen = QString::fromStdString(readFile(m_dir / "enc" / "seen"));
  // The set-aside name is the hidden result name plus an upper-case UUID and the "nimbra-old"
  // suffix.
  EXPECT_TRUE(seen.contains(QRegularExpression(
      R"(^\.p\.jxl\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.nimbra-old$)",
      QRegularExpression::MultilineOption)))
      << seen.toStdString();
  EXPECT_FALSE(seen.contains(QRegularExpression("^p\\.jxl$", QRegularExpression::MultilineOption)));

  const auto record = recordFromJson(QByteArray::fromStdString(readFile(m_dir / "enc" / "record")));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->photo, q(m_photo));
  EXPECT_EQ(record->previousOutput, q(result()));
  EXPECT_TRUE(seen.contains(QFileInfo(record->setAside).fileName()));
  // The partial file the encoder writes to is also in the record: a hidden name built from the
  // stem and the record's id.
  EXPECT_TRUE(record->partialFiles.contains(
      q(m_dir / "A" / "Resized" / (".p." + record->id.toStdString() + ".jxl"))));
}

// Two photos of one name in one folder (p.jpg and p.ppm) convert to one results folder: the
// later one never replaces the earlier one's result, now or when both convert again. (Converting
// again at the same time, they may trade their two names.)
TEST_F(Reprocessing, neverReplacesAnotherPhotosResultOfTheSameName) {
  const auto second = m_dir / "A" / "p.ppm";
  // The second photo gets " 2" added to its result name because "p.jxl" is already taken.
  const auto secondResult = m_dir / "A" / "Resized" / "p 2.jxl";
  writeFile(second, fixtures::tinyPhoto(100));
  // A 20-byte size tells the second result apart from the first one's 10 bytes.
  setResultSize(20);
  m_model->addPaths({q(second)});
  ASSERT_TRUE(waitForReport(*m_model));
  m_model->sessionEnd().clearReport();
  ASSERT_EQ(m_model->items().size(), 2);
  ASSERT_NE(m_model->items().at(1).status.output(), nullptr);
  EXPECT_EQ(m_model->items().at(1).status.output()->output, secondResult);
  EXPECT_EQ(std::filesystem::file_size(result()), 10u);
  EXPECT_EQ(std::filesystem::file_size(secondResult), 20u);

  m_model->preferences().setMode(QualityMode::compact);
  setResultSize(30);
  m_model->reprocess();
  ASSERT_TRUE(waitForReport(*m_model));
  std::set<std::filesystem::path> outputs;
  for (int row = 0; row < 2; ++row) {
    const auto* output = m_model->items().at(row).status.output();
    ASSERT_NE(output, nullptr) << row;
    outputs.insert(output->output);
    EXPECT_EQ(std::filesystem::file_size(output->output), 30u);
  }
  // Only the set of names is checked, since the two photos may swap names when they convert at the
  // same time.
  EXPECT_EQ(outputs, (std::set<std::filesystem::path>{result(), secondResult}));
  // Hidden files are counted too, so nothing set aside or left partial may remain beside the two
  // results.
  EXPECT_EQ(QDir(q(m_dir / "A" / "Resized")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
