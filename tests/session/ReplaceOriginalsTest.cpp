#include <QDir>

#include "FreedesktopTrash.h"
#include "SessionFixture.h"

namespace {

// The real Trash, with one thing going wrong around it on purpose.
struct SabotagedTrash final : Platform::Trash {
  enum class Fault { none, refuse, loseTheResult };
  Moved moveToTrash(const QString& path) override {
    if (fault == Fault::refuse) return {false, {}, "Operation not permitted"};
    const Moved moved = real.moveToTrash(path);
    if (fault == Fault::loseTheResult) {
      // The converted file vanishes from the work folder before it can take the photo's place.
      const QDir folder = QFileInfo(path).dir();
      for (const QString& work : folder.entryList({".nimbra-work-*"}, QDir::Dirs | QDir::Hidden))
        QDir(folder.filePath(work)).removeRecursively();
    }
    return moved;
  }
  bool putBack(const QString& trashed, const QString& original) override {
    ++putBacks;
    return real.putBack(trashed, original);
  }
  Platform::FreedesktopTrash real;
  Fault fault = Fault::none;
  int putBacks = 0;
};

}  // namespace

class ReplacingOriginals : public SessionTest {
 protected:
  void SetUp() override {
    m_services.trash = m_trash;
    auto env = environment(realCjxl());
    env.encoders->cjpegli = *JXLConverter::ownEncoderFolder() / "cjpegli";
    m_model = makeModel(std::move(env));
    m_model->setReplaceOriginals(true);
  }
  void TearDown() override { m_model.reset(); }

  const ImageItem& convertOne(const std::filesystem::path& photo) {
    m_model->addPaths({q(photo)});
    EXPECT_TRUE(waitForReport(*m_model));
    return m_model->items().last();
  }

  // A Trash of the test's own, on the same file system as its photos.
  ScopedEnvironment m_dataHome{"XDG_DATA_HOME", q(m_dir / "data")};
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
}

TEST_F(ReplacingOriginals, replacesAJpegWithAJpegOfTheSameName) {
  const auto photo = m_dir / "A" / "p.jpg";
  writeJpegPhoto(photo, 96, 64, 100);
  m_model->setMode(JXLConverter::QualityMode::compatible);
  const ImageItem& item = convertOne(photo);
  ASSERT_EQ(item.status.kind(), ItemKind::done) << item.status.message().toStdString();
  EXPECT_EQ(q(item.status.output()->output), q(photo));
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
  EXPECT_TRUE(QDir(q(m_dir / "data" / "Trash" / "files")).isEmpty());
  EXPECT_TRUE(QDir(q(m_dir / "data" / "Trash" / "info")).isEmpty());
  EXPECT_TRUE(hiddenEntries(m_dir / "A").isEmpty());
  EXPECT_EQ(m_model->lifetimePhotos(), 0);
}
