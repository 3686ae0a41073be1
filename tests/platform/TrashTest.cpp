/*
 * Checks moving files into the freedesktop Trash and putting them back, using a trash under a
 * temporary data folder. For the whole suite, XDG_DATA_HOME and HOME point into one temporary
 * root, and both are restored afterwards. Each test writes photos under that root's photos folder,
 * trashes them, and inspects the Trash's files and info subfolders directly. moveToTrash returns
 * ok, the new location and an error text; putBack returns whether the file was restored.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "FreedesktopTrash.h"
#include "TempDir.h"

namespace {

// QString::fromStdString reads the path's bytes as UTF-8, which the accented file name below
// depends on.
QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

// The Trash lives in a temporary XDG_DATA_HOME beside the photos, so both share one file
// system and the user's own Trash is never touched.
class TheTrash : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_root = std::make_unique<TempDir>();
    // Saved so that TearDownTestSuite can put both variables back for any later suite in the same
    // process.
    s_savedDataHome = qgetenv("XDG_DATA_HOME");
    s_savedHome = qgetenv("HOME");
    // The data folder does not exist yet, as on a fresh account. Qt chooses the home Trash
    // when the file lies on the home folder's file system.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((s_root->path() / "data").string()));
    qputenv("HOME", QByteArray::fromStdString((s_root->path() / "home").string()));
    std::filesystem::create_directory(s_root->path() / "home");
  }
  static void TearDownTestSuite() {
    qputenv("XDG_DATA_HOME", s_savedDataHome);
    qputenv("HOME", s_savedHome);
    s_root.reset();
  }

  // Writes the given content so that tests can tell files apart by their bytes after they have
  // been moved.
  std::filesystem::path photo(const std::string& relative, const std::string& bytes = "pixels") {
    const std::filesystem::path file = s_root->path() / "photos" / relative;
    writeFile(file, bytes);
    return file;
  }
  static std::filesystem::path trashFolder() { return s_root->path() / "data" / "Trash"; }
  static std::filesystem::path infoFor(const QString& location) {
    // An info record is named after the trashed file's name plus .trashinfo, so the name chosen in
    // files/ leads to its record.
    return trashFolder() / "info" / (QFileInfo(location).fileName().toStdString() + ".trashinfo");
  }

  Platform::FreedesktopTrash trash;

 private:
  inline static std::unique_ptr<TempDir> s_root;
  inline static QByteArray s_savedDataHome;
  inline static QByteArray s_savedHome;
};

TEST_F(TheTrash, takesAFileAndTellsWhereItNowLies) {
  const auto first = photo("a/IMG_1.jpg", "first");
  // Same file name in two folders: the second must land under a different name in the Trash.
  const auto second = photo("b/IMG_1.jpg", "second");

  const auto movedFirst = trash.moveToTrash(qpath(first));
  const auto movedSecond = trash.moveToTrash(qpath(second));

  ASSERT_TRUE(movedFirst.ok) << movedFirst.error.toStdString();
  ASSERT_TRUE(movedSecond.ok) << movedSecond.error.toStdString();
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_NE(movedFirst.location, movedSecond.location);
  EXPECT_EQ(QFileInfo(movedFirst.location).absolutePath(), qpath(trashFolder() / "files"))
      << movedFirst.location.toStdString();
  EXPECT_EQ(readFile(movedFirst.location.toStdString()), "first");
  EXPECT_EQ(readFile(movedSecond.location.toStdString()), "second");
  // The record's Path line holds the absolute original path, which is what ties the trashed file
  // back to where it came from.
  EXPECT_NE(readFile(infoFor(movedFirst.location)).find("Path=" + first.string()),
            std::string::npos);
}

TEST_F(TheTrash, putsAFileBackAndForgetsItsRecord) {
  const auto original = photo("c/Férias 1.jpg", "original");
  const auto moved = trash.moveToTrash(qpath(original));
  ASSERT_TRUE(moved.ok);
  ASSERT_TRUE(std::filesystem::exists(infoFor(moved.location)));

  EXPECT_TRUE(trash.putBack(moved.location, qpath(original)));

  EXPECT_EQ(readFile(original), "original");
  EXPECT_FALSE(QFileInfo::exists(moved.location));
  EXPECT_FALSE(std::filesystem::exists(infoFor(moved.location)));
}

TEST_F(TheTrash, neverPutsAFileBackOverOneThatTookItsPlace) {
  const auto original = photo("d/IMG_2.jpg", "original");
  const auto moved = trash.moveToTrash(qpath(original));
  ASSERT_TRUE(moved.ok);
  // A new file takes the original's place after it was trashed. putBack must refuse, leaving both
  // files and the record untouched.
  writeFile(original, "newcomer");

  EXPECT_FALSE(trash.putBack(moved.location, qpath(original)));

  EXPECT_EQ(readFile(original), "newcomer");
  EXPECT_EQ(readFile(moved.location.toStdString()), "original");
  EXPECT_TRUE(std::filesystem::exists(infoFor(moved.location)));
}

TEST_F(TheTrash, reportsWhyAFileCouldNotBeTrashed) {
  // The folder exists because photo() wrote kept.jpg, but missing.jpg does not, so trashing fails
  // with a message and an empty location.
  const auto moved = trash.moveToTrash(qpath(photo("e/kept.jpg").parent_path() / "missing.jpg"));
  EXPECT_FALSE(moved.ok);
  EXPECT_FALSE(moved.error.isEmpty());
  EXPECT_TRUE(moved.location.isEmpty());
  // Putting back a name that is absent from the Trash also reports false.
  EXPECT_FALSE(trash.putBack(qpath(trashFolder() / "files" / "nothing.jpg"),
                             qpath(photo("e/kept.jpg").parent_path() / "missing.jpg")));
}
