/*
 * Tests LicensesModel against a fresh temporary folder whose Licenses subfolder each test fills.
 * The tests cover which files become entries and in what order, how selection maps to a page and
 * title, and how notice bytes become text. The last test reads the notices installed beside the
 * built program.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "LicensesModel.h"
#include "TempDir.h"

namespace {

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

class LicensesModelTest : public testing::Test {
 protected:
  // The model is given the temporary folder and is expected to look in its Licenses subfolder.
  std::filesystem::path licences() const { return m_dir / "Licenses"; }
  TempDir m_dir;
};

TEST_F(LicensesModelTest, listsTheCreditsThenTheTextNoticesInTheFileManagersOrder) {
  // Only the lowercase .txt files are expected to survive. SHOUT.TXT, README.md, the file without
  // an extension and the directory named sub.txt must all be left out.
  for (const char* name : {"zlib.txt", "Abc.txt", "abc10.txt", "abc9.txt", "README.md", "SHOUT.TXT",
                           "noextension", "sub.txt/inner.txt"}) {
    writeFile(licences() / name, "notice");
  }
  LicensesModel model(q(m_dir.path()));

  QStringList ids;
  QStringList titles;
  for (const LicensesModel::Entry& entry : model.entries()) {
    ids.append(entry.id);
    titles.append(entry.title);
  }
  // The credits entry comes first. The order ignores case and compares digit runs as numbers, so
  // abc9 comes before abc10.
  EXPECT_EQ(ids, QStringList({"photos", "Abc.txt", "abc9.txt", "abc10.txt", "zlib.txt"}));
  EXPECT_EQ(titles, QStringList({"Fotografias de fundo", "Abc", "abc9", "abc10", "zlib"}));
  // The credits have no file, which is why their url role below is empty.
  EXPECT_EQ(model.entries().first().path, std::nullopt);
  EXPECT_EQ(model.entries().at(1).path, q(licences() / "Abc.txt"));
  EXPECT_EQ(model.selection(), "photos");

  // What a list view reads.
  ASSERT_EQ(model.rowCount(), 5);
  const QHash<int, QByteArray> roles = model.roleNames();
  // Roles are looked up by name, as QML does, so the test does not depend on enum values.
  const auto role = [&](const QByteArray& name) { return roles.key(name); };
  EXPECT_EQ(model.data(model.index(0), role("isCredits")), true);
  EXPECT_EQ(model.data(model.index(0), role("url")), QUrl());
  EXPECT_EQ(model.data(model.index(2), role("isCredits")), false);
  EXPECT_EQ(model.data(model.index(2), role("entryId")), "abc9.txt");
  EXPECT_EQ(model.data(model.index(2), role("title")), "abc9");
  EXPECT_EQ(model.data(model.index(2), role("url")),
            QUrl::fromLocalFile(q(licences() / "abc9.txt")));
  EXPECT_EQ(model.title("abc10.txt"), "abc10");
}

TEST_F(LicensesModelTest, withoutANoticesFolderHoldsOnlyTheCredits) {
  // A missing folder is not an error; it just yields no notices.
  LicensesModel model(q(m_dir / "missing"));
  ASSERT_EQ(model.entries().size(), 1);
  EXPECT_EQ(model.entries().first().id, LicensesModel::photosID);
}

TEST_F(LicensesModelTest, keepsTheSelectionItIsGivenAndNamesItsPage) {
  writeFile(licences() / "zlib.txt", "zlib notice");
  LicensesModel model(q(m_dir.path()));
  EXPECT_EQ(model.page(), "credits");
  EXPECT_EQ(model.selectedTitle(), "Fotografias de fundo");

  QSignalSpy changes(&model, &LicensesModel::selectionChanged);
  model.setSelection("zlib.txt");
  // Setting the same id twice must emit only once.
  model.setSelection("zlib.txt");
  EXPECT_EQ(model.selection(), "zlib.txt");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(model.page(), "notice");
  EXPECT_EQ(model.selectedTitle(), "zlib");

  // Nothing chosen, or an entry that does not exist: no page.
  for (const QString& id : {QString(), QStringLiteral("gone.txt")}) {
    model.setSelection(id);
    EXPECT_EQ(model.selection(), id);
    EXPECT_EQ(model.page(), QString());
    EXPECT_EQ(model.selectedTitle(), QString());
  }
}

struct NoticeCase {
  const char* name;
  std::optional<std::string> bytes;  // none: the file is gone when it is read
  const char* text;                  // UTF-8
};

// Lets gtest name a failing case by its name instead of dumping the struct.
void PrintTo(const NoticeCase& row, std::ostream* out) { *out << row.name; }

class NoticeText : public LicensesModelTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeText, isReadAsUtf8OrElseLatin1) {
  const NoticeCase& c = GetParam();
  // Even the "unreadable" case writes a file so that it gets listed, then removes it after
  // construction, so text() meets a listed entry with no file.
  writeFile(licences() / "notice.txt", c.bytes.value_or("soon gone"));
  LicensesModel model(q(m_dir.path()));
  if (!c.bytes) std::filesystem::remove(licences() / "notice.txt");
  EXPECT_EQ(model.text("notice.txt"), QString::fromUtf8(c.text));
}

// The "utf8" and "latin1" cases must yield the same text, the second only through the fallback.
// The missing file must yield an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, NoticeText,
                         testing::Values(NoticeCase{"utf8",
                                                    "Licen\xC3\xA7"
                                                    "a \xC2\xA9 2024 Jo\xC3\xA3o\n",
                                                    "Licença © 2024 João\n"},
                                         NoticeCase{"latin1",
                                                    "Licen\xE7"
                                                    "a \xA9 2024 Jo\xE3o\n",
                                                    "Licença © 2024 João\n"},
                                         NoticeCase{"unreadable", std::nullopt, ""}),
                         [](const testing::TestParamInfo<NoticeCase>& info) {
                           // The case name becomes the test's suffix, as in
                           // Cases/NoticeText.isReadAsUtf8OrElseLatin1/latin1.
                           return std::string(info.param.name);
                         });

TEST_F(LicensesModelTest, theCreditsAndUnknownEntriesHaveNoText) {
  writeFile(licences() / "zlib.txt", "zlib notice");
  LicensesModel model(q(m_dir.path()));
  // The credits are shown from the model, not from a file, so they have no text.
  EXPECT_EQ(model.text(LicensesModel::photosID), QString());
  EXPECT_EQ(model.text("nothing.txt"), QString());
  EXPECT_EQ(model.text("zlib.txt"), "zlib notice");
}

TEST(IncludedNotices, coverTheComponentsNimbraIsBuiltOnAndAllRead) {
  // This depends on the build installing the notices next to the test binary.
  LicensesModel model;  // the notices beside the running program
  QStringList titles;
  for (const LicensesModel::Entry& entry : model.entries()) {
    titles.append(entry.title);
    // Entries without a path, such as the credits, are skipped since they have no file to read.
    if (entry.path) {
      EXPECT_FALSE(LicensesModel::text(entry).isEmpty()) << entry.id.toStdString();
    }
  }
  // Each of these titles must be among the entries.
  for (const char* component : {"Qt", "libvips", "LibRaw", "Exiv2", "libjxl", "libjpeg-turbo",
                                "libheif", "Inter", "Manrope", "Phosphor Icons"}) {
    EXPECT_TRUE(titles.contains(component)) << component;
  }
}
