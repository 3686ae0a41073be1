/*
 * Exercises the rotating backdrop's model over a temporary folder: which files count as candidates
 * for each source, how the next photo is picked, decoding into an upright, bounded picture with
 * its blurred copy, reading the credits file, and how the source and folder preferences are read
 * and written. Each test builds its models through makeModel, so every model of a test shares one
 * settings file, one pair of background threads and one scripted dialog double. Decodes finish
 * asynchronously, so tests wait for the decoder's in-flight count to reach zero before checking
 * pictures or signals.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "BackdropFiles.h"
#include "BlurredCopy.h"
#include "Fixtures.h"
#include "JsonSettings.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "Wallpapers.h"

namespace {

// Bare file names, sorted, so comparisons hold whatever order the model lists its candidates in.
QStringList fileNames(const QStringList& paths) {
  QStringList names;
  for (const QString& path : paths) names.append(QFileInfo(path).fileName());
  names.sort();
  return names;
}

// A real, decodable 64 × 48 photo; its folder is created first because nothing else makes it.
void writeSmallPhoto(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  fixtures::writePhoto(file, {.width = 64, .height = 48});
}

// Two credit entries: the first has a direct url and an extra numeric member, the second has no
// url and links through its unsplash id instead.
constexpr auto twoCredits = R"([
  {"file": "a.jxl", "title": "Lake", "author": "Ana Lima", "username": "ana", "unsplash": "",
   "url": "https://example.org/lake", "license": "CC-BY-4.0", "camera": 3},
  {"file": "c.jxl", "title": "Hill", "author": "Rui Sá", "username": "rui", "unsplash": "Xy-9"}
])";

}  // namespace

class WallpapersTest : public testing::Test {
 protected:
  // The landscapes folder exists from the start, so tests can drop files into backgrounds()
  // without creating it.
  WallpapersTest() { std::filesystem::create_directories(backgrounds()); }

  std::filesystem::path backgrounds() const { return m_dir / "resources" / "Backgrounds"; }
  std::filesystem::path photos() const { return m_dir / "photos"; }
  QString settingsPath() const { return q(m_dir / "settings" / "nimbra.json"); }

  // All models of one test point at the same settings file, so a later model reads what an earlier
  // one stored; each store is kept in m_stores so storedValue can wait for its pending writes.
  // Only the rotation test shortens the interval.
  std::unique_ptr<Wallpapers> makeModel(std::chrono::milliseconds interval = Wallpapers::interval) {
    Wallpapers::Environment environment;
    environment.settings = std::make_shared<Platform::SettingsStore>(settingsPath());
    m_stores.push_back(environment.settings);
    environment.resourceFolder = q(m_dir / "resources");
    environment.dialogs = m_dialogs;
    environment.interval = interval;
    environment.background = &m_background;
    return std::make_unique<Wallpapers>(std::move(environment));
  }

  // What the file holds once the models made so far have written it.
  QVariant storedValue(const char* key) const {
    // Without waiting for every store, QSettings could read the file before a model's last change
    // reached it.
    for (const auto& store : m_stores) store->waitForWrites();
    QSettings settings(settingsPath(), Platform::jsonSettingsFormat());
    return settings.value(QLatin1String(key));
  }

  // Pumps events for up to 30 seconds until no decode is in flight, so the model's picture and its
  // signals are final when the test checks them.
  static bool decodesSettle(const Wallpapers& model) {
    return QTest::qWaitFor([&] { return model.decoder().decodesInFlight() == 0; }, 30000);
  }

  TempDir m_dir;
  Platform::BackgroundWork m_background{2};
  // Records each panel it is asked to show and answers with whatever answer holds; an emptied
  // answer stands for a cancelled panel.
  std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
  std::vector<std::shared_ptr<Platform::SettingsStore>> m_stores;
};

// ---- Candidates

TEST_F(WallpapersTest, folderSourceOffersItsOwnPhotosByLowerCasedExtension) {
  // Extensions match whatever their case; the text file, the raw file, the name without extension,
  // the hidden file, the file in a subfolder and the folder named folder.jpg below must all be
  // left out.
  for (const char* name :
       {"a.JPG", "b.jpeg", "c.Png", "d.HEIC", "e.heif", "f.jxl", "g.TIF", "h.tiff", "i.WebP",
        "j.avif", "notes.txt", "raw.dng", "noextension", ".hidden.jpg", "sub/k.jpg"}) {
    writeFile(photos() / name, "x");
  }
  // A folder named like a photo must not count as one.
  std::filesystem::create_directories(photos() / "folder.jpg");
  auto model = makeModel();
  model->setFolder(q(photos()));
  model->setSource(Wallpapers::Source::folder);
  EXPECT_EQ(fileNames(model->candidateFiles()),
            QStringList({"a.JPG", "b.jpeg", "c.Png", "d.HEIC", "e.heif", "f.jxl", "g.TIF", "h.tiff",
                         "i.WebP", "j.avif"}));
}

TEST_F(WallpapersTest, landscapesAreTheFilesEndingInLowerCaseJxlOnly) {
  // Unlike a chosen folder, landscapes match case-sensitively: of these five only a.jxl qualifies,
  // and credits.json is not a photo.
  for (const char* name : {"a.jxl", "B.JXL", "c.Jxl", "d.jpg", "credits.json"}) {
    writeFile(backgrounds() / name, "x");
  }
  auto model = makeModel();
  EXPECT_EQ(fileNames(model->candidateFiles()), QStringList({"a.jxl"}));
}

TEST_F(WallpapersTest, aSourceWithNothingToListOffersNothing) {
  // A folder that does not exist gives an empty list from both listing functions.
  EXPECT_TRUE(landscapeFiles(q(m_dir / "missing")).isEmpty());
  EXPECT_TRUE(folderPhotos(q(m_dir / "missing")).isEmpty());
  auto model = makeModel();
  model->setSource(Wallpapers::Source::folder);  // no folder chosen
  EXPECT_TRUE(model->candidateFiles().isEmpty());
}

// ---- Choosing the next photo

class NextPhoto : public WallpapersTest, public testing::WithParamInterface<int> {};

// With one photo the same path comes back every turn; with two or three no turn repeats the
// previous path, and over the turns every photo must appear.
TEST_P(NextPhoto, neverRepeatsTheLastUnlessItIsTheOnlyOne) {
  const int count = GetParam();
  QSet<QString> folderPhotos;
  for (int i = 0; i < count; ++i) {
    const auto file = photos() / ("p" + std::to_string(i) + ".jpg");
    writeSmallPhoto(file);
    folderPhotos.insert(q(file));
  }
  auto model = makeModel();
  model->setFolder(q(photos()));
  model->setSource(Wallpapers::Source::folder);

  QSet<QString> shown;
  // With two photos the no-repeat rule forces strict alternation; thirty turns give each of up to
  // three photos ample chance to appear.
  for (int turn = 0; turn < 30; ++turn) {
    const std::optional<QString> before = model->lastPath();
    model->next();
    ASSERT_TRUE(model->lastPath());
    ASSERT_TRUE(folderPhotos.contains(*model->lastPath()));
    if (count == 1) {
      EXPECT_EQ(model->lastPath(), before);
    } else {
      EXPECT_NE(model->lastPath(), before) << "turn " << turn;
    }
    shown.insert(*model->lastPath());
  }
  EXPECT_EQ(shown, folderPhotos);
  // next() only starts a decode, so hasImage is checked once the decodes have landed.
  ASSERT_TRUE(decodesSettle(*model));
  EXPECT_TRUE(model->hasImage());
}

// Runs the rotation test with one, two and three photos, naming each case after its count, such as
// 2Photos.
INSTANTIATE_TEST_SUITE_P(FolderOf, NextPhoto, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Photos";
                         });

// ---- Decoding

TEST_F(WallpapersTest, decodesUprightWithinTheBoundAndMakesItsBlurredCopy) {
  // Stored 3000 × 2000 and turned a quarter: shown 2000 × 3000, bounded to 1600 × 2400.
  std::filesystem::create_directories(photos());
  fixtures::writeJpeg(photos() / "tall.jpg", {.width = 3000, .height = 2000, .orientation = 6});
  auto model = makeModel();
  model->setFolder(q(photos()));
  QSignalSpy changes(model.get(), &Wallpapers::imageChanged);
  model->setSource(Wallpapers::Source::folder);
  EXPECT_FALSE(model->hasImage()) << "decoded off the main thread";
  ASSERT_TRUE(decodesSettle(*model));
  ASSERT_EQ(changes.count(), 1);

  const Wallpapers::Picture image = model->image();
  ASSERT_TRUE(image);
  // The long side is capped: 3000 × 2000 turned upright is 2000 × 3000, scaled by 2400 / 3000 =
  // 0.8 to 1600 × 2400.
  EXPECT_EQ(image->width, 1600);
  EXPECT_EQ(image->height, 2400);
  const std::uint8_t* corner = &image->rgba[(10 * image->width + 10) * 4];
  EXPECT_TRUE(fixtures::isMarker({corner[0], corner[1], corner[2]}));

  const Wallpapers::Picture blurred = model->blurredImage();
  ASSERT_TRUE(blurred);
  // The blurred copy's long side is BlurredCopy::longSide whatever the picture's size; its short
  // side keeps the 2 : 3 aspect, hence about 267, allowing one pixel for rounding.
  EXPECT_EQ(blurred->height, BlurredCopy::longSide);
  EXPECT_NEAR(blurred->width, 267, 1);
  EXPECT_EQ(model->credit(), std::nullopt) << "a folder photo has no credit";
}

// The good photo is removed first so next() can only pick the bad one; the failed decode then
// leaves the old picture and imageId, though lastPath already names the new file.
TEST_F(WallpapersTest, aPhotoThatCannotBeDecodedLeavesTheOldOne) {
  writeSmallPhoto(photos() / "good.jpg");
  auto model = makeModel();
  model->setFolder(q(photos()));
  model->setSource(Wallpapers::Source::folder);
  ASSERT_TRUE(decodesSettle(*model));
  // imageId is 0 while nothing is shown, so a non-zero id proves the first decode landed.
  const int shownId = model->imageId();
  ASSERT_NE(shownId, 0);

  std::filesystem::remove(photos() / "good.jpg");
  writeFile(photos() / "bad.jpg", "not a photo");
  model->next();
  ASSERT_TRUE(decodesSettle(*model));
  EXPECT_EQ(model->lastPath(), q(photos() / "bad.jpg"));
  EXPECT_EQ(model->imageId(), shownId);
}

// ---- Credits

struct CreditsCase {
  const char* name;
  std::optional<std::string> contents;  // none: no file
  // How many credits the model must load from that file.
  int credits;
};

void PrintTo(const CreditsCase& row, std::ostream* out) { *out << row.name; }

class CreditsFile : public WallpapersTest, public testing::WithParamInterface<CreditsCase> {};

// Invalid JSON, a wrong top-level type, a single malformed entry, a missing file or an empty array
// all leave zero credits; only the complete file yields both entries.
TEST_P(CreditsFile, isReadWholeOrNotAtAll) {
  const CreditsCase& c = GetParam();
  if (c.contents) writeFile(backgrounds() / "credits.json", *c.contents);
  auto model = makeModel();
  EXPECT_EQ(model->credits().size(), c.credits);
}

// anElementLacksUsername has a valid first entry yet expects none, so a partly malformed file is
// rejected whole rather than trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreditsFile,
    testing::Values(
        CreditsCase{"complete", twoCredits, 2}, CreditsCase{"missing", std::nullopt, 0},
        CreditsCase{"notJson", "[{\"file\": ", 0},
        CreditsCase{"anObjectNotAnArray", R"({"file": "a.jxl"})", 0},
        CreditsCase{
            "anElementLacksUsername",
            R"([{"file": "a.jxl", "title": "t", "author": "a", "username": "u", "unsplash": "i"},
                        {"file": "b.jxl", "title": "t", "author": "a", "unsplash": "i"}])",
            0},
        CreditsCase{
            "aMemberIsNotAString",
            R"([{"file": "a.jxl", "title": 5, "author": "a", "username": "u", "unsplash": "i"}])",
            0},
        CreditsCase{"anElementIsNotAnObject", R"(["a.jxl"])", 0}, CreditsCase{"empty", "[]", 0}),
    [](const testing::TestParamInfo<CreditsCase>& info) { return std::string(info.param.name); });

// The lake entry has a url, so its link is that url and its texts speak of the photo's origin; the
// hill entry has only an unsplash id, so its link is built under unsplash.com/photos/ and its
// texts name Unsplash.
TEST_F(WallpapersTest, creditsKeepEveryFieldAndLinkToWhereThePhotoWasPublished) {
  writeFile(backgrounds() / "credits.json", twoCredits);
  auto model = makeModel();
  ASSERT_EQ(model->credits().size(), 2);

  const Wallpapers::Credit& lake = model->credits().at(0);
  EXPECT_EQ(lake.file, "a.jxl");
  EXPECT_EQ(lake.title, "Lake");
  EXPECT_EQ(lake.author, "Ana Lima");
  EXPECT_EQ(lake.username, "ana");
  EXPECT_EQ(lake.license, "CC-BY-4.0");
  EXPECT_EQ(lake.photoURL(), QUrl("https://example.org/lake"));
  EXPECT_EQ(lake.line(), "Foto de Ana Lima");
  EXPECT_EQ(lake.tooltip(), "Lake — abrir a origem da fotografia");
  EXPECT_EQ(lake.pageLink(), "Ver a origem");

  const Wallpapers::Credit& hill = model->credits().at(1);
  EXPECT_EQ(hill.photoURL(), QUrl("https://unsplash.com/photos/Xy-9"));
  EXPECT_EQ(hill.line(), "Foto de Rui Sá · Unsplash");
  EXPECT_EQ(hill.tooltip(), "Hill — abrir na Unsplash");
  EXPECT_EQ(hill.pageLink(), "Ver no Unsplash");
}

// An unsplash id becomes a single escaped path segment of an unsplash.com link, so slashes and a
// query inside it cannot leave that path. Without an id, a url that is empty, plain text, or uses
// a file or javascript scheme gives no link at all.
TEST_F(WallpapersTest, aCreditLinkStaysOnItsSiteOrIsNone) {
  Wallpapers::Credit credit;
  credit.unsplash = "../../evil?x=1";
  const QUrl page = credit.photoURL();
  EXPECT_EQ(page.host(), "unsplash.com");
  EXPECT_FALSE(page.hasQuery());
  const QString path = page.path(QUrl::FullyEncoded);
  ASSERT_TRUE(path.startsWith("/photos/")) << path.toStdString();
  // Past the eight characters of "/photos/" the encoded path must hold no further slash, so the
  // dots and slashes of the id cannot climb out.
  EXPECT_FALSE(path.mid(8).contains('/')) << path.toStdString();
  credit.unsplash.clear();
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "not a link"}) {
    credit.url = url;
    EXPECT_TRUE(credit.photoURL().isEmpty()) << url;
  }
}

// Only a.jxl has an entry in twoCredits, so whichever of the two alternating landscapes is shown
// decides whether credit and creditValue exist.
TEST_F(WallpapersTest, aLandscapeShowsItsCreditAndOneWithoutAnEntryShowsNone) {
  writeFile(backgrounds() / "credits.json", twoCredits);
  fixtures::writePhoto(backgrounds() / "a.jxl");
  fixtures::writePhoto(backgrounds() / "b.jxl");
  auto model = makeModel();
  for (int turn = 0; turn < 2; ++turn) {  // two landscapes alternate
    model->next();
    ASSERT_TRUE(decodesSettle(*model));
    ASSERT_TRUE(model->hasImage());
    if (model->lastPath()->endsWith("a.jxl")) {
      EXPECT_EQ(model->credit(), model->credits().at(0));
      EXPECT_EQ(model->creditValue().value<WallpaperCredit>().author, "Ana Lima");
    } else {
      EXPECT_EQ(model->credit(), std::nullopt);
      EXPECT_FALSE(model->creditValue().isValid());
    }
  }
}

// ---- Source, folder and their preferences

TEST_F(WallpapersTest, switchingToAFolderSourceWithNoFolderClearsThePhotoAndCredit) {
  // Both landscapes have credits, so the cleared credit below can only come from the source
  // change.
  writeFile(backgrounds() / "credits.json", twoCredits);
  // Two landscapes with credits: the second is still being decoded as the source changes.
  fixtures::writePhoto(backgrounds() / "a.jxl");
  fixtures::writePhoto(backgrounds() / "c.jxl");
  auto model = makeModel();
  model->next();
  ASSERT_TRUE(decodesSettle(*model));
  ASSERT_TRUE(model->hasImage());
  ASSERT_TRUE(model->credit());

  QSignalSpy imageChanges(model.get(), &Wallpapers::imageChanged);
  QSignalSpy creditChanges(model.get(), &Wallpapers::creditChanged);
  model->next();  // a decode in flight while the source changes
  // Exactly one decode is pending at the moment of the switch, which is the case under test.
  ASSERT_EQ(model->decoder().decodesInFlight(), 1);
  // With no folder chosen, the folder source has nothing to show: picture, blurred copy, id and
  // credit clear at once, each announced by a single signal, and the choice is stored as "folder".
  model->setSource(Wallpapers::Source::folder);
  EXPECT_FALSE(model->hasImage());
  EXPECT_FALSE(model->blurredImage());
  EXPECT_EQ(model->imageId(), 0);
  EXPECT_EQ(model->credit(), std::nullopt);
  EXPECT_EQ(imageChanges.count(), 1);
  EXPECT_EQ(creditChanges.count(), 1);
  EXPECT_EQ(storedValue("wallpaperSource"), QVariant("folder"));

  // The landscape decoded meanwhile does not come back over the empty source.
  ASSERT_TRUE(decodesSettle(*model));
  // The landscape decode finishing after the switch is discarded rather than shown over the empty
  // source.
  EXPECT_FALSE(model->hasImage());
  EXPECT_EQ(imageChanges.count(), 1);

  model->setSource(Wallpapers::Source::folder);  // already empty: nothing more to announce
  EXPECT_EQ(imageChanges.count(), 1);
  EXPECT_EQ(creditChanges.count(), 1);
}

// The value written under wallpaperSource before the model is made, and the source the model must
// read back from it.
struct StoredSourceCase {
  const char* name;
  QVariant stored;  // invalid: no value
  Wallpapers::Source source;
};

void PrintTo(const StoredSourceCase& row, std::ostream* out) { *out << row.name; }

class StoredSource : public WallpapersTest, public testing::WithParamInterface<StoredSourceCase> {};

// Only the exact string "folder" selects the folder source; another case, a non-string or no value
// falls back to the landscapes. Creating the model leaves the settings file byte-for-byte
// unchanged and neither picks nor decodes a photo.
TEST_P(StoredSource, isReadAtCreationWithoutWritingOrShowingAnything) {
  const StoredSourceCase& c = GetParam();
  {
    QSettings settings(settingsPath(), Platform::jsonSettingsFormat());
    if (c.stored.isValid()) settings.setValue("wallpaperSource", c.stored);
    // The folder is stored as a file URL, which the model reads back as a local path.
    settings.setValue("wallpaperFolder", QUrl::fromLocalFile(q(photos())));
  }
  // The file's bytes before creation, compared afterwards to show the model wrote nothing back.
  const std::string before = readFile(toFsPath(settingsPath()));
  auto model = makeModel();
  EXPECT_EQ(model->source(), c.source);
  EXPECT_EQ(model->folder(), q(photos()));
  EXPECT_EQ(model->folderName(), "photos");
  EXPECT_FALSE(model->lastPath());
  EXPECT_FALSE(model->hasImage());
  EXPECT_EQ(readFile(toFsPath(settingsPath())), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSource,
    testing::Values(
        StoredSourceCase{"folder", QVariant("folder"), Wallpapers::Source::folder},
        StoredSourceCase{"landscapes", QVariant("landscapes"), Wallpapers::Source::landscapes},
        StoredSourceCase{"otherCase", QVariant("Folder"), Wallpapers::Source::landscapes},
        StoredSourceCase{"notAString", QVariant(1), Wallpapers::Source::landscapes},
        StoredSourceCase{"absent", QVariant(), Wallpapers::Source::landscapes}),
    [](const testing::TestParamInfo<StoredSourceCase>& info) {
      return std::string(info.param.name);
    });

// Setting the folder stores it as a file URL that a fresh model reads back; clearing it removes
// the key rather than storing an empty value, and neither change picks a photo or emits
// imageChanged.
TEST_F(WallpapersTest, theFolderIsStoredAsAURLAndForgottenWhenCleared) {
  auto model = makeModel();
  QSignalSpy imageChanges(model.get(), &Wallpapers::imageChanged);
  model->setFolderUrl(QUrl::fromLocalFile(q(photos())));
  EXPECT_EQ(storedValue("wallpaperFolder"), QVariant(QUrl::fromLocalFile(q(photos()))));
  // A second model over the same settings file sees the stored folder.
  EXPECT_EQ(makeModel()->folder(), q(photos()));

  model->setFolderUrl(QUrl());
  EXPECT_FALSE(storedValue("wallpaperFolder").isValid());
  EXPECT_FALSE(model->folder());
  EXPECT_TRUE(model->folderName().isEmpty());
  EXPECT_FALSE(model->lastPath()) << "the folder alone does not change the photo";
  EXPECT_EQ(imageChanges.count(), 0);
}

// chooseFolder asks for a single folder only; an answer switches folder and source together, shows
// a photo of the new folder and stores it, while a cancelled panel changes nothing.
TEST_F(WallpapersTest, choosingAFolderSwitchesToItAndShowsOneOfItsPhotos) {
  writeSmallPhoto(photos() / "first" / "a.jpg");
  writeSmallPhoto(photos() / "second" / "b.jpg");
  auto model = makeModel();
  model->setFolder(q(photos() / "first"));
  model->setSource(Wallpapers::Source::folder);
  // With one photo per folder, lastPath is known without depending on the random pick.
  ASSERT_EQ(model->lastPath(), q(photos() / "first" / "a.jpg"));

  m_dialogs->answer = {QUrl::fromLocalFile(q(photos() / "second"))};
  model->chooseFolder();
  ASSERT_EQ(m_dialogs->panels.size(), 1);
  const Platform::Dialogs::Panel& panel = m_dialogs->panels.first();
  EXPECT_FALSE(panel.chooseFiles);
  EXPECT_TRUE(panel.chooseFolders);
  EXPECT_FALSE(panel.multiple);
  EXPECT_EQ(panel.prompt, "Usar como fundo");
  EXPECT_EQ(panel.message, "Escolha uma pasta com fotografias para usar como fundo");
  EXPECT_EQ(model->folder(), q(photos() / "second"));
  EXPECT_EQ(model->source(), Wallpapers::Source::folder);
  EXPECT_EQ(model->lastPath(), q(photos() / "second" / "b.jpg"));
  EXPECT_EQ(storedValue("wallpaperFolder"), QVariant(QUrl::fromLocalFile(q(photos() / "second"))));

  m_dialogs->answer.clear();  // cancelled
  model->chooseFolder();
  EXPECT_EQ(model->folder(), q(photos() / "second"));
  EXPECT_EQ(model->lastPath(), q(photos() / "second" / "b.jpg"));
  // No decode is left running when the model and the temporary folder go away.
  ASSERT_TRUE(decodesSettle(*model));
}

// ---- The rotation

TEST_F(WallpapersTest, startShowsAPhotoAndRotatesOnceHoweverOftenItIsCalled) {
  writeSmallPhoto(photos() / "a.jpg");
  writeSmallPhoto(photos() / "b.jpg");
  {
    // Preferences written before the model exists select the folder source, so start() has a
    // folder with two photos to show.
    QSettings settings(settingsPath(), Platform::jsonSettingsFormat());
    settings.setValue("wallpaperSource", "folder");
    settings.setValue("wallpaperFolder", QUrl::fromLocalFile(q(photos())));
  }
  // A 300 ms period keeps the waits short; each wait below allows 5 seconds.
  auto model = makeModel(std::chrono::milliseconds(300));
  EXPECT_FALSE(model->lastPath()) << "nothing is shown before start()";
  EXPECT_FALSE(model->isRotating());
  model->start();
  EXPECT_TRUE(model->isRotating());
  const std::optional<QString> first = model->lastPath();
  ASSERT_TRUE(first);
  model->start();  // would have moved to the other photo had it called next()
  EXPECT_EQ(model->lastPath(), first);

  // One rotation: two photos alternate, so each period brings the other one.
  QSignalSpy imageChanges(model.get(), &Wallpapers::imageChanged);
  // The first wait sees the timer move to the other photo and the second sees it come back, since
  // two photos must alternate.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastPath() != first; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastPath() == first; }, 5000));
  ASSERT_TRUE(decodesSettle(*model));
  // At least one image landed for each change seen; more may arrive if the timer fires again
  // before the decodes settle.
  EXPECT_GE(imageChanges.count(), 2);
}

// ---- The included landscapes

TEST(IncludedLandscapes, eachHasItsCreditAndDecodesWithinTheBound) {
  Wallpapers::Environment environment;  // the resources beside the running program
  // A settings file in the system's temporary folder, as this test has no fixture folder of its
  // own.
  environment.settings = std::make_shared<Platform::SettingsStore>(
      QDir::temp().filePath("nimbra-included-landscapes.json"));
  Wallpapers model(environment);
  const QStringList landscapes = model.candidateFiles();
  // The shipped landscapes number five to eight, with as many credit entries, each naming one of
  // them and carrying a title, author, license and an https link.
  ASSERT_GE(landscapes.size(), 5);
  ASSERT_LE(landscapes.size(), 8);
  ASSERT_EQ(model.credits().size(), landscapes.size());
  for (const Wallpapers::Credit& credit : model.credits()) {
    SCOPED_TRACE(credit.file.toStdString());
    EXPECT_TRUE(fileNames(landscapes).contains(credit.file));
    EXPECT_FALSE(credit.title.isEmpty());
    EXPECT_FALSE(credit.author.isEmpty());
    EXPECT_FALSE(credit.license.isEmpty());
    EXPECT_EQ(credit.photoURL().scheme(), "https");
  }
  for (const QString& landscape : landscapes) {
    // Each shipped file must yield JPEG XL properties and already fit rotatingPixels on its
    // longest side.
    const auto properties = JXLConverter::imageProperties(toFsPath(landscape));
    ASSERT_TRUE(properties) << landscape.toStdString();
    EXPECT_LE(std::max(properties->width, properties->height), BackdropDecoder::rotatingPixels);
  }
}
