/*
 * Tests the reservation of output names, their release, and fileSize. Each name is "base.ext" or,
 * when that is taken, "base N.ext" counting up from 2. A name is taken if it is still claimed or,
 * unless the caller asks to ignore existing files, if something sits at that path. The
 * Reservations helper calls reserveOutputURL, records each path it got, and releases them all when
 * the test ends, because claims outlive a single call and would otherwise leak into later tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

#include "OutputNames.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

// Releases every name a test reserved, so that tests never see each other's claims.
class Reservations final {
 public:
  // Releases on destruction so a failing EXPECT never leaves a claim behind.
  ~Reservations() {
    for (const auto& path : m_paths) release(path);
  }
  fs::path reserve(const fs::path& folder, const std::string& base, const std::string& ext,
                   bool ignoreExisting) {
    // Called outside the lock, so the concurrency test checks the exclusivity of reserveOutputURL
    // itself; the mutex only guards m_paths, which several threads push into.
    fs::path path = reserveOutputURL(folder, base, ext, ignoreExisting);
    std::lock_guard guard(m_lock);
    m_paths.push_back(path);
    return path;
  }

 private:
  std::mutex m_lock;
  std::vector<fs::path> m_paths;
};

}  // namespace

TEST(AnOutputName, countsUpPastReservedAndExistingNames) {
  TempDir dir;
  Reservations names;
  // "IMG_0042 2.jxl" already exists. The first reservation takes the plain name, and the second
  // skips 2 and lands on 3. A different extension counts from scratch.
  writeFile(dir / "IMG_0042 2.jxl", "x");

  EXPECT_EQ(names.reserve(dir.path(), "IMG_0042", "jxl", false), dir / "IMG_0042.jxl");
  EXPECT_EQ(names.reserve(dir.path(), "IMG_0042", "jxl", false), dir / "IMG_0042 3.jxl");
  EXPECT_EQ(names.reserve(dir.path(), "IMG_0042", "jpg", false), dir / "IMG_0042.jpg");
}

TEST(AnOutputName, takesAnExistingFileNameOnlyWhenAskedToIgnoreIt) {
  TempDir dir;
  Reservations names;
  writeFile(dir / "photo.jxl", "x");
  // A dangling symlink is still counted as something at "photo 2.jxl", even though it points at
  // nothing, so the first reservation lands on 3.
  fs::create_symlink(dir / "nowhere", dir / "photo 2.jxl");

  EXPECT_EQ(names.reserve(dir.path(), "photo", "jxl", false), dir / "photo 3.jxl");
  // With ignoreExisting true, the existing photo.jxl is handed out. The next call then skips it
  // because it is now claimed, and takes "photo 2.jxl" despite the symlink there.
  EXPECT_EQ(names.reserve(dir.path(), "photo", "jxl", true), dir / "photo.jxl");
  // A name still claimed is skipped even when existing files are ignored.
  EXPECT_EQ(names.reserve(dir.path(), "photo", "jxl", true), dir / "photo 2.jxl");
}

TEST(AnOutputName, becomesFreeAgainWhenReleased) {
  TempDir dir;
  const fs::path first = reserveOutputURL(dir.path(), "photo", "jxl", false);
  release(first);
  // Releasing a path that was never reserved is accepted and has no effect on later reservations.
  release(dir / "never reserved.jxl");

  const fs::path again = reserveOutputURL(dir.path(), "photo", "jxl", false);
  release(again);

  EXPECT_EQ(first, dir / "photo.jxl");
  EXPECT_EQ(again, first);
}

TEST(AnOutputName, isAnAbsolutePathWhateverTheFolderGiven) {
  TempDir dir;
  Reservations names;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  // The relative folder "out" is resolved against the working directory at call time. The working
  // directory is restored before the checks so later code runs from the original one.
  const fs::path relative = names.reserve("out", "photo", "jxl", false);
  fs::current_path(previous);

  EXPECT_EQ(relative, dir / "out/photo.jxl");
  EXPECT_EQ(names.reserve(dir / "out", "photo", "jxl", false), dir / "out/photo 2.jxl");
}

TEST(AnOutputName, isHandedToOneCallerOnlyWhenManyAskAtOnce) {
  TempDir dir;
  Reservations names;
  constexpr int kCallers = 16;
  std::vector<fs::path> taken(kCallers);
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    // All 16 threads ask at once with existing files ignored. The set must be exactly photo.jxl
    // plus "photo 2.jxl" through "photo 16.jxl", with no name handed out twice.
    callers.emplace_back([&, i] { taken[i] = names.reserve(dir.path(), "photo", "jxl", true); });
  }
  for (auto& caller : callers) caller.join();

  std::set<fs::path> expected{dir / "photo.jxl"};
  for (int n = 2; n <= kCallers; ++n)
    expected.insert(dir / ("photo " + std::to_string(n) + ".jxl"));
  EXPECT_EQ(std::set<fs::path>(taken.begin(), taken.end()), expected);
}

TEST(AFileSize, isTheByteCountOrZeroWhenThereIsNoFile) {
  TempDir dir;
  writeFile(dir / "five", "12345");
  writeFile(dir / "empty", "");

  EXPECT_EQ(fileSize(dir / "five"), 5);
  EXPECT_EQ(fileSize(dir / "empty"), 0);
  EXPECT_EQ(fileSize(dir / "missing"), 0);
  // A directory reports 0, like a missing file.
  EXPECT_EQ(fileSize(dir.path()), 0);
}
