/*
 * Checks replacing originals through the application model with the real encoders and a Trash
 * wrapped around the freedesktop one. SabotagedTrash notes whether each move ran off the main
 * thread and after the journal recorded it, and it can refuse the move or delete the converted
 * result right after it. On success the result takes the photo's place under a free name, or under
 * the same name for a JPEG in compatible mode. After a refused Trash, an unusable journal, a lost
 * result or an unproven one, the original's bytes stay in place, no work folder is left and the
 * lifetime count does not grow.
 */
#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include "FreedesktopTrash.h"
#include "SessionFixture.h"
#include "WorkJournal.h"

namespace {

// The Portuguese messages the item must fail with, compared word for word with the status.
const char* const kUndecodable = "O resultado não pôde ser descodificado; o original foi mantido";
const char* const kNotTheOriginal =
    "O JPEG reconstruído a partir do resultado não é igual ao original; o original foi mantido";

// The records of the journal below `folder`, as they are at this moment.
QList<WorkRecord> recordsIn(const QString& folder) {
  // A file that cannot be opened or read as a WorkRecord is skipped, so a record caught halfway
  // through being written is simply not counted.
  QList<WorkRecord> records;
  QDirIterator it(folder, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly)) {
      if (auto record = recordFromJson(file.readAll())) records.append(*record);
    }
  }
  return records;
}

// The real Trash, with one thing going wrong around it on purpose, and a witness of what
// surrounds each call.
struct SabotagedTrash final : Platform::Trash {
  // With none every call goes through to the real Trash; refuse fails without moving anything;
  // loseTheResult moves the photo and then deletes the hidden work folders beside it.
  enum class Fault { none, refuse, loseTheResult };
  Moved moveToTrash(const QString& path) override {
    // The test expects false here: the move must run on a thread other than the application's.
    calledOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    // recordedFirst turns true if, at the moment of the call, a journal record for this photo
    // already has trashedAfter above zero, so the move was written down before it was made.
    for (const WorkRecord& record : recordsIn(journal))
      if (record.photo == path && record.trashedAfter > 0) recordedFirst = true;
    if (fault == Fault::refuse) return {false, {}, "Operation not permitted"};
    const Moved moved = real.moveToTrash(path);
    if (fault == Fault::loseTheResult) {
      // The converted file vanishes from the work folder before it can take the photo's place.
      const QDir folder = QFileInfo(path).dir();
      // The hidden .nimbra-work- folders beside the photo hold the converted result; once they are
      // gone, nothing is left to put in the photo's place.
      for (const QString& work : folder.entryList({".nimbra-work-*"}, QDir::Dirs | QDir::Hidden))
        QDir(folder.filePath(work)).removeRecursively();
    }
    return moved;
  }
  bool putBack(const QString& trashed, const QString& original) override {
    // Counted so a test can check that exactly one restore was tried.
    ++putBacks;
    return real.putBack(trashed, original);
  }
  Platform::FreedesktopTrash real;
  Fault fault = Fault::none;
  int putBacks = 0;
  QString journal;
  // Atomic because moveToTrash writes these flags on a worker thread while the test reads them on
  // the main thread.
  std::atomic<bool> calledOnMainThread = false;
  std::atomic<bool> recordedFirst = false;
};

}  // namespace

class ReplacingOriginals : public SessionTest {
 protected:
  // The Trash goes into m_services before useEncoders builds the model, so every model of this
  // fixture uses it, including the ones rebuilt by tests.
  void SetUp() override {
    m_services.trash = m_trash;
    m_trash->journal = q(m_dir / "journal");
    useEncoders(realCjxl(), *JXLConverter::ownEncoderFolder() / "cjpegli");
  }
  void useEncoders(const std::filesystem::path& cjxl, const std::filesystem::path& cjpegli,
                   const QString& journal = {}) {
    // The old model is destroyed before the new one is built, so two models never share the
    // journal or the Trash at once.
    m_model.reset();
    auto env = environment(cjxl);
    env.encoders->cjpegli = cjpegli;
    // An empty journal keeps the folder the environment already names.
    if (!journal.isEmpty()) env.journalFolder = journal;
    m_model = makeModel(std::move(env));
    m_model->preferences().setReplaceOriginals(true);
  }
  void TearDown() override { m_model.reset(); }

  // Returns a reference into the model's list, which stays valid only until the model changes or
  // is replaced.
  const ImageItem& convertOne(const std::filesystem::path& photo) {
    m_model->addPaths({q(photo)});
    EXPECT_TRUE(waitForReport(*m_model));
    return m_model->items().last();
  }

  // A Trash of the test's own, on the same file system as its photos.
  ScopedEnvironment m_dataHome{"XDG_DATA_HOME", q(m_dir / "data")};
  // Held here as well as in m_services, so tests can set a fault and read the counters and flags.
  std::shared_ptr<SabotagedTrash> m_trash = std::make_shared<SabotagedTrash>();
  std::unique_ptr<AppModel> m_model;
};

TEST_F(ReplacingOriginals, putsTheResultInThePhotosPlaceAndTheOriginalInTheTrash) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 95);
  writeFile(m_dir / "A" / "q.jxl", "unrelated");
  writeFile(m_dir / "A" / "p.jxl", "unrelated");
  const std::string originalBytes = readFile(photo);

  const ImageItem& item = convertOne(photo);

  ASSERT_EQ(item.status.kind(), ItemKind::done) << item.status.message().toStdString();
  // An unrelated p.jxl already sits beside the photo and must stay as it was, so the result takes
  // the next free name, "p 2.jxl".
  EXPECT_EQ(q(item.status.output()->output), q(m_dir / "A" / "p 2.jxl"));
  EXPECT_EQ(item.outputFolder, q(m_dir / "A"));
  EXPECT_FALSE(std::filesystem::exists(photo));
  EXPECT_EQ(readFile(m_dir / "A" / "p.jxl"), "unrelated");
  ASSERT_TRUE(item.trashedOriginal);
  EXPECT_TRUE(item.trashedOriginal->startsWith(q(m_dir / "data" / "Trash" / "files")));
  EXPECT_EQ(readFile(toFsPath(*item.trashedOriginal)), originalBytes);
  EXPECT_EQ(item.originalURL(), *item.trashedOriginal);
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
  EXPECT_FALSE(m_model->canReprocess());  // its photo is in the Trash
  // The move was recorded before it was made, and it was made off the main thread.
  EXPECT_TRUE(m_trash->recordedFirst);
  EXPECT_FALSE(m_trash->calledOnMainThread);
  // Once the replacement is finished, no record of it is left in the journal.
  EXPECT_TRUE(recordsIn(q(m_dir / "journal")).isEmpty());
}

TEST_F(ReplacingOriginals, keepsAJpegExactlyInLosslessMode) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 95);
  const std::string originalBytes = readFile(photo);
  m_model->preferences().setMode(JXLConverter::QualityMode::lossless);
  const ImageItem& item = convertOne(photo);
  ASSERT_EQ(item.status.kind(), ItemKind::done) << item.status.message().toStdString();
  // With no p.jxl beside the photo, the result takes the plain name.
  EXPECT_EQ(q(item.status.output()->output), q(m_dir / "A" / "p.jxl"));
  EXPECT_EQ(readFile(toFsPath(*item.trashedOriginal)), originalBytes);
}

TEST_F(ReplacingOriginals, replacesAJpegWithAJpegOfTheSameName) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 100);
  m_model->preferences().setMode(JXLConverter::QualityMode::compatible);
  const ImageItem& item = convertOne(photo);
  ASSERT_EQ(item.status.kind(), ItemKind::done) << item.status.message().toStdString();
  EXPECT_EQ(q(item.status.output()->output), q(photo));
  // The result is written under the photo's own name and its bytes differ from those of the
  // original now in the Trash.
  EXPECT_NE(readFile(photo), readFile(toFsPath(*item.trashedOriginal)));
}

TEST_F(ReplacingOriginals, leavesThePhotoWhereItWasWhenTheTrashRefuses) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 95);
  const std::string originalBytes = readFile(photo);
  m_trash->fault = SabotagedTrash::Fault::refuse;

  const ImageItem& item = convertOne(photo);

  EXPECT_EQ(item.status, ItemStatus::failed("Operation not permitted"));
  EXPECT_EQ(readFile(photo), originalBytes);
  EXPECT_FALSE(item.trashedOriginal);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "A" / "p.jxl"));
  // The unused result goes with its work folder: nothing would ever take it from there.
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
}

TEST_F(ReplacingOriginals, touchesNoOriginalWithoutAJournalToRecordItIn) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 95);
  const std::string originalBytes = readFile(photo);
  writeFile(m_dir / "not-a-folder", "");
  // A regular file stands where the journal's parent folder would be, so no journal can be created
  // there.
  useEncoders(realCjxl(), realCjxl(), q(m_dir / "not-a-folder" / "journal"));

  const ImageItem& item = convertOne(photo);

  EXPECT_EQ(
      item.status,
      ItemStatus::failed("Não foi possível registar o trabalho em curso; o original foi mantido"));
  EXPECT_EQ(readFile(photo), originalBytes);
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
}

TEST_F(ReplacingOriginals, bringsTheOriginalBackFromTheTrashWhenTheResultCannotTakeItsPlace) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 95);
  const std::string originalBytes = readFile(photo);
  m_trash->fault = SabotagedTrash::Fault::loseTheResult;

  const ImageItem& item = convertOne(photo);

  EXPECT_EQ(item.status.kind(), ItemKind::failed);
  EXPECT_FALSE(item.status.message().isEmpty());
  EXPECT_EQ(m_trash->putBacks, 1);
  EXPECT_EQ(readFile(photo), originalBytes);
  EXPECT_FALSE(item.trashedOriginal);
  // Both the files and info folders are empty after the put-back: nothing of the original is left
  // in the Trash.
  EXPECT_TRUE(QDir(q(m_dir / "data" / "Trash" / "files")).isEmpty());
  EXPECT_TRUE(QDir(q(m_dir / "data" / "Trash" / "info")).isEmpty());
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 0);
}

namespace {

struct WrongResult {
  const char* name;
  JXLConverter::QualityMode mode;
  // CJXL in the script is also replaced, with the path of the real cjxl; $1 is the input and $2
  // the output the encoder is given.
  const char* encoder;  // a script that writes a wrong result and exits 0; OTHER is another JPEG
  const char* message;
};

void PrintTo(const WrongResult& row, std::ostream* out) { *out << row.name; }

}  // namespace

class AnUnprovenResult : public ReplacingOriginals,
                         public testing::WithParamInterface<WrongResult> {};

TEST_P(AnUnprovenResult, leavesTheOriginalUntouchedAndFailsTheItem) {
  const WrongResult& row = GetParam();
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 200, 150, 95);
  writeJpegPhoto(m_dir / "other.jpg", 64, 48, 80);
  const std::string originalBytes = readFile(photo);
  // The placeholders are filled in before the script is written, and the same script serves as
  // both encoders.
  QString script = row.encoder;
  script.replace("OTHER", q(m_dir / "other.jpg")).replace("CJXL", q(realCjxl()));
  const auto encoder = writeEncoder(m_dir / "enc" / "encoder", script.toStdString());
  useEncoders(encoder, encoder);
  m_model->preferences().setMode(row.mode);

  const ImageItem& item = convertOne(photo);

  EXPECT_EQ(item.status, ItemStatus::failed(row.message));
  EXPECT_EQ(readFile(photo), originalBytes);
  EXPECT_FALSE(item.trashedOriginal);
  // Hidden entries are listed too, and only p.jpg may be there: no result and no work file beside
  // the photo.
  EXPECT_EQ(QDir(q(m_dir / "A")).entryList(QDir::Files | QDir::Hidden), QStringList{"p.jpg"});
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_dir / "data" / "Trash" / "files" / "p.jpg"));
  EXPECT_EQ(m_model->preferences().lifetimePhotos(), 0);
}

// The first two results cannot be decoded at all: bytes that are no codestream and a JPEG cut at
// 300 bytes. The last two decode, but they do not rebuild the original JPEG, since one was made
// from another photo and the other is lossy with no JPEG data to rebuild from.
INSTANTIATE_TEST_SUITE_P(
    EachWayToBeWrong, AnUnprovenResult,
    testing::Values(WrongResult{"noCodestream", JXLConverter::QualityMode::visual,
                                "printf 'not a codestream' > \"$2\"", kUndecodable},
                    WrongResult{"truncatedJpeg", JXLConverter::QualityMode::compatible,
                                "head -c 300 \"$1\" > \"$2\"", kUndecodable},
                    WrongResult{"anotherPhotosJpeg", JXLConverter::QualityMode::lossless,
                                "exec 'CJXL' 'OTHER' \"$2\" --lossless_jpeg=1 --quiet",
                                kNotTheOriginal},
                    WrongResult{"noJpegToRebuild", JXLConverter::QualityMode::lossless,
                                "exec 'CJXL' \"$1\" \"$2\" --lossless_jpeg=0 --distance=4 --quiet",
                                kNotTheOriginal}),
    [](const testing::TestParamInfo<WrongResult>& info) { return std::string(info.param.name); });
