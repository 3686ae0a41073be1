/*
 * Drives one large mixed session through the application model with the real encoder. Its 210
 * photos include corrupt, empty, truncated and unreadable ones, and some that are deleted or
 * replaced by folders after being queued. Halfway through, the mode switches to the JPEG encoder.
 * Every item must then end done, skipped or failed with a message, and the ones that cannot be
 * read must fail while good ones never fail. The lifetime count must match the done items, and no
 * child process, changed original, hidden entry or temporary file may be left.
 */
#include <unistd.h>

#include <map>

#include "SessionFixture.h"

namespace {

// Maps each regular file directly in folder to its bytes; subfolders are left out, so the folders
// that replace photos below are not part of the comparison.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) contents[entry.path().filename()] = readFile(entry.path());
  return contents;
}

}  // namespace

class AMixedSession : public SessionTest {
 protected:
  // Members are initialised before the constructor body, so TMPDIR already points here when the
  // folder is made, and the folder exists before the test converts anything.
  AMixedSession() { std::filesystem::create_directories(m_dir / "tmp"); }
  // The engine's own work folders go here, where the test can see that none is left.
  ScopedEnvironment m_tmp{"TMPDIR", q(m_dir / "tmp")};
};

TEST_F(AMixedSession, endsEveryPhotoWithAClearStatusAndLeavesOriginalsAndFoldersClean) {
  const auto photos = m_dir / "photos";
  std::filesystem::create_directories(photos);
  int n = 0;
  // A running number makes every name unique, and the kind in the name is what the checks below
  // match with "-corrupt.", "-good." and the like.
  auto name = [&](const char* kind, const char* ext = "jpg") {
    return photos / (std::to_string(++n) + "-" + kind + "." + ext);
  };
  std::vector<std::filesystem::path> vanishing, becomingFolders;
  // 120 good, 10 large, 25 corrupt, 15 empty and 10 each of truncated, locked, deleted and folder
  // make the 210 items asserted below.
  for (int i = 0; i < 120; ++i) writeJpegPhoto(name("good"), 24 + i % 16, 16 + i % 8);
  for (int i = 0; i < 10; ++i) writeJpegPhoto(name("large", "jpeg"), 200, 150);
  for (int i = 0; i < 25; ++i)
    writeFile(name("corrupt"), "this is not a photo " + std::to_string(i));
  for (int i = 0; i < 15; ++i) writeFile(name("empty", "png"), "");
  for (int i = 0; i < 10; ++i) {
    const auto file = name("truncated");
    writeJpegPhoto(file, 64, 48);
    // Cut to 300 bytes, the file keeps a valid JPEG start but loses the rest of its data.
    std::filesystem::resize_file(file, 300);
  }
  // No read permission. Tests may run as root, who reads anyway: then these simply convert,
  // and the folder and deleted cases below still provoke unreadable inputs.
  for (int i = 0; i < 10; ++i) {
    const auto file = name("locked");
    writeJpegPhoto(file, 32, 24);
    std::filesystem::permissions(file, std::filesystem::perms::none);
  }
  for (int i = 0; i < 10; ++i) {
    vanishing.push_back(name("deleted"));
    writeJpegPhoto(vanishing.back(), 32, 24);
  }
  for (int i = 0; i < 10; ++i) {
    becomingFolders.push_back(name("folder"));
    writeJpegPhoto(becomingFolders.back(), 32, 24);
  }

  auto env = environment(realCjxl());
  env.encoders->cjpegli = *JXLConverter::ownEncoderFolder() / "cjpegli";
  auto model = makeModel(std::move(env));
  model->preferences().setMaxSize(JXLConverter::MaxSize::web);
  // Paused before adding, so every item stays queued while the deleted and folder cases are made,
  // after queueing and before any conversion reads them.
  model->scheduler().togglePause();
  model->addPaths({q(photos)});
  ASSERT_EQ(model->items().size(), 210);

  for (const auto& file : vanishing) std::filesystem::remove(file);
  for (const auto& file : becomingFolders) {
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  }
  const auto before = contentsOf(photos);
  // Halfway through, the mode changes to the JPEG encoder.
  model->scheduler().togglePause();
  // Fewer than 100 of the 210 still queued means over 110 have left the queue; the remaining ones
  // run in compatible mode.
  ASSERT_TRUE(waitFor([&] { return countOf(*model, ItemKind::queued) < 100; }, 60000));
  model->preferences().setMode(JXLConverter::QualityMode::compatible);
  ASSERT_TRUE(waitForReport(*model, 120000));

  EXPECT_EQ(model->sessionEnd().report()->items().size(), 210);
  int done = 0;
  for (const ImageItem& item : model->items()) {
    SCOPED_TRACE(item.url.toStdString());
    const ItemKind kind = item.status.kind();
    ASSERT_TRUE(kind == ItemKind::done || kind == ItemKind::skipped || kind == ItemKind::failed);
    if (kind == ItemKind::done) {
      ++done;
    } else {
      EXPECT_FALSE(item.status.message().isEmpty());
    }
    const bool mustFail = item.url.contains("-corrupt.") || item.url.contains("-empty.") ||
                          item.url.contains("-deleted.") || item.url.contains("-folder.");
    if (mustFail) {
      EXPECT_EQ(kind, ItemKind::failed);
    }
    if (item.url.contains("-good.")) {
      EXPECT_NE(kind, ItemKind::failed);
    }
  }
  // A floor and not an exact count: the 120 good photos must not fail but may be skipped, and
  // large, truncated or locked ones may also convert.
  EXPECT_GE(done, 100);
  EXPECT_EQ(model->preferences().lifetimePhotos(), done);
  // No encoder started by the session may outlive it.
  EXPECT_TRUE(childrenOf(getpid()).empty());
  // The snapshot was taken after the deletions and folder swaps, so any difference comes from the
  // session itself.
  EXPECT_EQ(contentsOf(photos), before);
  EXPECT_TRUE(hiddenEntries(photos).isEmpty()) << hiddenEntries(photos).join(' ').toStdString();
  EXPECT_TRUE(std::filesystem::is_empty(m_dir / "tmp"));
}
