/*
 * Checks how dropped paths become a list of photos. expandPhotos walks folders recursively while
 * skipping hidden entries, subfolders named Resized, unsupported types and a link loop. It merges
 * the files given and the files found in folders into one natural order, keeping duplicates and
 * dropping missing paths. photosIn lists only the photos directly inside one folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Paths.h"
#include "PhotoFiles.h"
#include "TempDir.h"

namespace {

QString q(const std::filesystem::path& path) { return fromFsPath(path); }

}  // namespace

TEST(PhotoExpansion, walksAFolderSkippingHiddenResizedAndUnsupportedEntries) {
  TempDir dir;
  for (const char* name : {"drop/a.jpg", "drop/.b.jpg", "drop/notes.txt", "drop/sub/c.PNG",
                           "drop/Resized/a.jxl", "drop/Resized/d.jpg", "drop/.hidden/e.jpg",
                           "drop/sub/Resized/f.png", "drop/folder.jpg/g.tif"})
    writeFile(dir / name, "x");
  // A link from drop/sub back to drop: the walk must not follow it, and nothing reached through it
  // appears in the result.
  std::filesystem::create_symlink(dir / "drop", dir / "drop" / "sub" / "loop");

  const QStringList found = expandPhotos({q(dir / "drop")});

  // folder.jpg is a folder despite its name, so it is walked, and the file inside it is kept.
  EXPECT_EQ(found, (QStringList{q(dir / "drop/a.jpg"), q(dir / "drop/folder.jpg/g.tif"),
                                q(dir / "drop/sub/c.PNG")}));
}

TEST(PhotoExpansion, sortsFilesAndFolderContentsTogetherInFileManagerOrder) {
  TempDir dir;
  for (const char* name : {"IMG_10.jpg", "IMG_2.jpg", "set/img_3.jpg"}) writeFile(dir / name, "x");

  const QStringList found =
      expandPhotos({q(dir / "IMG_10.jpg"), q(dir / "set"), q(dir / "IMG_2.jpg"),
                    q(dir / "gone.jpg"), q(dir / "IMG_2.jpg")});

  // IMG_2 comes before IMG_10, so numbers inside names sort by value; IMG_2 given twice stays
  // twice, and the missing gone.jpg is dropped.
  EXPECT_EQ(found, (QStringList{q(dir / "IMG_2.jpg"), q(dir / "IMG_2.jpg"), q(dir / "IMG_10.jpg"),
                                q(dir / "set/img_3.jpg")}));
}

TEST(PhotoExpansion, walksAGivenFolderNamedResized) {
  TempDir dir;
  writeFile(dir / "Resized/a.jpg", "x");
  // Resized is skipped only below a given folder, not when it is itself the folder given.
  EXPECT_EQ(expandPhotos({q(dir / "Resized")}), QStringList{q(dir / "Resized/a.jpg")});
}

TEST(WatchCandidates, areThePhotosDirectlyInsideAndNothingForAMissingFolder) {
  TempDir dir;
  for (const char* name : {"a.jpg", "c.txt", ".d.jpg", "sub/e.jpg"}) writeFile(dir / name, "x");
  EXPECT_EQ(photosIn(q(dir.path())), QStringList{q(dir / "a.jpg")});
  EXPECT_TRUE(photosIn(q(dir / "missing")).isEmpty());
}
