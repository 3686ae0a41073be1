// Work left in flight by a Nimbra that was killed, as it lies on disk, settled at the next start.
#include <QDir>

#include "FreedesktopTrash.h"
#include "Placement.h"
#include "SessionFixture.h"
#include "UnfinishedWork.h"

namespace {

const QString kWorkID = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// Where a replacement was when its process was killed.
enum class ReplaceKill {
  whileConverting,       // the result is still being written into the work folder
  beforeTrash,           // the step is recorded, the original not yet moved
  trashInfoOnly,         // inside the move to the Trash: only its Trash record exists
  afterTrashUnrecorded,  // the original is in the Trash; the journal does not know where
  afterTrashRecorded,    // … and the journal knows, with the result's final name
  afterPlacing,          // the result is at the original's place
  originalLost,          // the original is in no Trash any more (it was emptied)
  placeTaken,            // the original is in the Trash and a new file has taken its place
};

struct ReplaceRow {
  const char* name;
  ReplaceKill kill;
  bool sameName;  // the result takes the original's exact name (a JPEG replaced by a JPEG)
};

void PrintTo(const ReplaceRow& row, std::ostream* out) { *out << row.name; }

// Where a reconversion was, with its earlier result set aside.
enum class SetAsideKill { whileConverting, newResultUnrecorded, newResultRecorded };

struct SetAsideRow {
  const char* name;
  SetAsideKill kill;
};

void PrintTo(const SetAsideRow& row, std::ostream* out) { *out << row.name; }

}  // namespace

class UnfinishedWork : public SessionTest {
 protected:
  UnfinishedWork() {
    std::filesystem::create_directories(m_dir / "tmp");
    writeJpegPhoto(m_photo, 64, 48, 95);
    m_photoBytes = readFile(m_photo);
  }

  // The journal of a process that is gone: its lock file is there, and nobody holds it.
  void leaveRecord(const WorkRecord& record) {
    const auto owner = m_journal / "3C2B1A09-0000-4000-8000-000000000001";
    writeFile(owner.string() + ".lock", "");
    writeFile(owner / (record.id.toStdString() + ".json"), toJson(record).toStdString());
  }

  WorkRecord replacementRecord(bool sameName) {
    WorkRecord record;
    record.id = kWorkID;
    record.photo = q(m_photo);
    record.workFolder = newWorkFolder(record.photo, kWorkID);
    record.result = record.workFolder + (sameName ? "/p.jpg" : "/p.jxl");
    record.partialFiles = {q(m_dir / "tmp" / ("nimbra-" + kWorkID.toStdString()))};
    return record;
  }

  std::filesystem::path trashFiles() const { return m_dir / "data" / "Trash" / "files"; }
  std::filesystem::path trashInfo() const { return m_dir / "data" / "Trash" / "info"; }

  std::filesystem::path m_photo = m_dir / "A" / "p.jpg";
  std::string m_photoBytes;
  std::filesystem::path m_journal = m_dir / "journal";
  ScopedEnvironment m_dataHome{"XDG_DATA_HOME", q(m_dir / "data")};
  Platform::FreedesktopTrash m_trash;
};

class AKilledReplacement : public UnfinishedWork, public testing::WithParamInterface<ReplaceRow> {};

TEST_P(AKilledReplacement, endsWithTheOriginalOrItsResultAtItsPlaceAndNoWorkFileLeft) {
  const ReplaceRow& row = GetParam();
  WorkRecord record = replacementRecord(row.sameName);
  const std::string resultBytes = "a proven result";
  writeFile(toFsPath(record.result), resultBytes);
  writeFile(toFsPath(record.partialFiles.first()) / "frame.png", "intermediate");
  const QString finalPath = row.sameName ? q(m_photo) : q(m_dir / "A" / "p.jxl");

  if (row.kill != ReplaceKill::whileConverting)
    record.trashedAfter = QDateTime::currentMSecsSinceEpoch();
  if (row.kill == ReplaceKill::trashInfoOnly) {
    writeFile(trashInfo() / "p.jpg.trashinfo",
              "[Trash Info]\nPath=" + m_photo.string() + "\nDeletionDate=" +
                  QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + "\n");
  }
  const bool trashed = row.kill >= ReplaceKill::afterTrashUnrecorded;
  QString location;
  if (trashed) {
    const auto moved = m_trash.moveToTrash(q(m_photo));
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    location = moved.location;
  }
  if (row.kill >= ReplaceKill::afterTrashRecorded) {
    record.trashLocation = location;
    record.finalPath = finalPath;
  }
  if (row.kill == ReplaceKill::afterPlacing)
    std::filesystem::rename(toFsPath(record.result), toFsPath(finalPath));
  if (row.kill == ReplaceKill::originalLost) std::filesystem::remove_all(m_dir / "data" / "Trash");
  if (row.kill == ReplaceKill::placeTaken) writeFile(m_photo, "a new photo");
  leaveRecord(record);

  EXPECT_EQ(resolveUnfinishedWork(q(m_journal)), 1);
  // A start cut short while settling settles the same record again at the next one.
  resolveRecord(record);

  switch (row.kill) {
    case ReplaceKill::afterPlacing:
    case ReplaceKill::originalLost:
      // The result stays (or takes the place of an original that is nowhere else).
      EXPECT_EQ(readFile(toFsPath(finalPath)), resultBytes);
      if (row.kill == ReplaceKill::afterPlacing) {
        EXPECT_EQ(readFile(toFsPath(location)), m_photoBytes);
      }
      break;
    case ReplaceKill::placeTaken:
      // Never over the new file: the original waits in the Trash.
      EXPECT_EQ(readFile(m_photo), "a new photo");
      EXPECT_EQ(readFile(toFsPath(location)), m_photoBytes);
      break;
    default:
      EXPECT_EQ(readFile(m_photo), m_photoBytes);
      EXPECT_FALSE(std::filesystem::exists(m_dir / "A" / "p.jxl"));
      EXPECT_TRUE(QDir(q(trashFiles())).isEmpty());
      EXPECT_TRUE(QDir(q(trashInfo())).isEmpty());
  }
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty())
      << hiddenEntries(m_dir / "A").join(' ').toStdString();
  EXPECT_TRUE(std::filesystem::is_empty(m_dir / "tmp"));
  EXPECT_TRUE(std::filesystem::is_empty(m_journal));
}

INSTANTIATE_TEST_SUITE_P(
    EachMomentOfAKill, AKilledReplacement,
    testing::Values(ReplaceRow{"whileConverting", ReplaceKill::whileConverting, false},
                    ReplaceRow{"beforeTrash", ReplaceKill::beforeTrash, false},
                    ReplaceRow{"trashInfoOnly", ReplaceKill::trashInfoOnly, false},
                    ReplaceRow{"afterTrashUnrecorded", ReplaceKill::afterTrashUnrecorded, false},
                    ReplaceRow{"afterTrashRecorded", ReplaceKill::afterTrashRecorded, false},
                    ReplaceRow{"afterPlacing", ReplaceKill::afterPlacing, false},
                    ReplaceRow{"sameNameAfterTrash", ReplaceKill::afterTrashRecorded, true},
                    ReplaceRow{"sameNameAfterPlacing", ReplaceKill::afterPlacing, true},
                    ReplaceRow{"originalLost", ReplaceKill::originalLost, false},
                    ReplaceRow{"placeTaken", ReplaceKill::placeTaken, false}),
    [](const testing::TestParamInfo<ReplaceRow>& info) { return std::string(info.param.name); });

class AKilledReconversion : public UnfinishedWork,
                            public testing::WithParamInterface<SetAsideRow> {};

TEST_P(AKilledReconversion, bringsTheEarlierResultBackUnlessTheNewOneIsInPlace) {
  const SetAsideKill kill = GetParam().kill;
  const auto resized = m_dir / "A" / "Resized";
  WorkRecord record;
  record.id = kWorkID;
  record.photo = q(m_photo);
  record.previousOutput = q(resized / "p.jxl");
  record.setAside = setAsideName(record.previousOutput, kWorkID);
  const auto partial = resized / (".p." + kWorkID.toStdString() + ".jxl");
  record.partialFiles = {q(partial)};
  writeFile(toFsPath(record.setAside), "earlier result");
  if (kill == SetAsideKill::whileConverting) {
    writeFile(partial, "half a new result");
  } else {
    writeFile(resized / "p.jxl", "new result");
    if (kill == SetAsideKill::newResultRecorded) record.result = record.previousOutput;
  }
  leaveRecord(record);

  EXPECT_EQ(resolveUnfinishedWork(q(m_journal)), 1);
  resolveRecord(record);  // as a start cut short while settling would leave it

  switch (kill) {
    case SetAsideKill::whileConverting:
      EXPECT_EQ(readFile(resized / "p.jxl"), "earlier result");
      break;
    case SetAsideKill::newResultUnrecorded:
      // Unsure which is which, Nimbra keeps both.
      EXPECT_EQ(readFile(resized / "p.jxl"), "new result");
      EXPECT_EQ(readFile(resized / "p 2.jxl"), "earlier result");
      break;
    case SetAsideKill::newResultRecorded:
      EXPECT_EQ(readFile(resized / "p.jxl"), "new result");
      EXPECT_FALSE(std::filesystem::exists(resized / "p 2.jxl"));
  }
  EXPECT_EQ(readFile(m_photo), m_photoBytes);
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty())
      << hiddenEntries(m_dir / "A").join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachMomentOfAKill, AKilledReconversion,
    testing::Values(SetAsideRow{"whileConverting", SetAsideKill::whileConverting},
                    SetAsideRow{"newResultUnrecorded", SetAsideKill::newResultUnrecorded},
                    SetAsideRow{"newResultRecorded", SetAsideKill::newResultRecorded}),
    [](const testing::TestParamInfo<SetAsideRow>& info) { return std::string(info.param.name); });

TEST_F(UnfinishedWork, dropsARecordWhoseFilesHaveAllGoneAndDeletesNothingElse) {
  WorkRecord record = replacementRecord(false);
  record.trashedAfter = QDateTime::currentMSecsSinceEpoch();
  record.finalPath = q(m_dir / "A" / "p.jxl");
  // Paths that do not carry the record's work ID are never Nimbra's to delete.
  record.partialFiles = {q(m_dir / "A" / "notes.txt"), q(m_dir / "A" / ".hidden")};
  record.workFolder = q(m_dir / "A");
  writeFile(m_dir / "A" / "notes.txt", "mine");
  writeFile(m_dir / "A" / ".hidden", "mine too");
  leaveRecord(record);

  EXPECT_EQ(resolveUnfinishedWork(q(m_journal)), 1);

  EXPECT_EQ(readFile(m_photo), m_photoBytes);
  EXPECT_EQ(readFile(m_dir / "A" / "notes.txt"), "mine");
  EXPECT_EQ(readFile(m_dir / "A" / ".hidden"), "mine too");
  EXPECT_TRUE(std::filesystem::is_empty(m_journal));
}

TEST_F(UnfinishedWork, leavesTheRecordsOfARunningNimbraAloneUntilItHasEnded) {
  WorkRecord record = replacementRecord(false);
  writeFile(toFsPath(record.result), "being written");
  {
    WorkJournal running(q(m_journal));
    ASSERT_TRUE(running.write(record, true));

    EXPECT_EQ(resolveUnfinishedWork(q(m_journal)), 0);
    EXPECT_EQ(readFile(toFsPath(record.result)), "being written");
  }
  // It ended with the record still there, as a crash would leave it.
  EXPECT_EQ(resolveUnfinishedWork(q(m_journal)), 1);
  EXPECT_FALSE(std::filesystem::exists(toFsPath(record.workFolder)));
  EXPECT_EQ(readFile(m_photo), m_photoBytes);
  EXPECT_TRUE(std::filesystem::is_empty(m_journal));
}
