#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "BackdropDecoder.h"
#include "BackdropSource.h"
#include "Fixtures.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "Wallpapers.h"

class BackdropTest : public testing::Test {
 protected:
  QString photo(const char* name, int width = 64, int height = 48) {
    const std::filesystem::path file = m_dir / "photos" / name;
    std::filesystem::create_directories(file.parent_path());
    fixtures::writePhoto(file, {.width = width, .height = height});
    return q(file);
  }

  // The rotating photos: one included landscape, shown once `next()` has decoded it.
  std::unique_ptr<Wallpapers> makeWallpapers() {
    const std::filesystem::path backgrounds = m_dir / "resources" / "Backgrounds";
    std::filesystem::create_directories(backgrounds);
    fixtures::writePhoto(backgrounds / "lake.jxl", {.width = 96, .height = 64});
    Wallpapers::Environment environment;
    environment.settings =
        std::make_shared<Platform::SettingsStore>(q(m_dir / "settings" / "nimbra.json"));
    environment.resourceFolder = q(m_dir / "resources");
    environment.background = &m_background;
    return std::make_unique<Wallpapers>(std::move(environment));
  }

  static bool settles(const BackdropDecoder& decoder) {
    return QTest::qWaitFor([&] { return decoder.decodesInFlight() == 0; }, 30000);
  }

  TempDir m_dir;
  Platform::BackgroundWork m_background{2};
};

// ---- The decoder

TEST_F(BackdropTest, decodesEachPhotoOnceAndAgainOnlyOnceItsFileChangedOrItWasForgotten) {
  BackdropDecoder decoder(m_background);
  QObject receiver;
  std::optional<BackdropDecoder::Pictures> answer;
  const auto decode = [&](const QString& path, int longestSide = BackdropDecoder::rotatingPixels) {
    answer.reset();
    decoder.decode(path, longestSide, &receiver,
                   [&](const BackdropDecoder::Pictures& pictures) { answer = pictures; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
    return answer.value_or(BackdropDecoder::Pictures{});
  };
  const QString a = photo("a.jpg", 300, 200), b = photo("b.jpg"), c = photo("c.jpg"),
                d = photo("d.jpg");

  const BackdropDecoder::Pictures first = decode(a);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.photo->width, 300);
  EXPECT_EQ(first.blurred->width, 300);  // a small photo's copy keeps its size
  EXPECT_EQ(decoder.decodesStarted(), 1);

  // Shown again: the same pictures, handed over at once.
  bool atOnce = false;
  decoder.decode(a, BackdropDecoder::rotatingPixels, &receiver,
                 [&](const BackdropDecoder::Pictures& pictures) {
                   atOnce = pictures.photo == first.photo && pictures.blurred == first.blurred;
                 });
  EXPECT_TRUE(atOnce);
  EXPECT_EQ(decoder.decodesStarted(), 1);

  // Three photos stay decoded, the ones asked for last.
  decode(b);
  decode(c);
  EXPECT_EQ(decode(a).photo, first.photo);
  EXPECT_EQ(decoder.decodesStarted(), 3);
  decode(d);  // b, asked for longest ago, is forgotten
  decode(c);
  decode(a);
  EXPECT_EQ(decoder.decodesStarted(), 4);
  decode(b);
  EXPECT_EQ(decoder.decodesStarted(), 5);

  // A photo replaced under its name is decoded again.
  photo("a.jpg", 320, 200);
  const BackdropDecoder::Pictures replaced = decode(a);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced.photo->width, 320);
  EXPECT_EQ(decoder.decodesStarted(), 6);

  // One that cannot be decoded comes back empty, every time it is asked for.
  writeFile(m_dir / "photos" / "bad.jpg", "not a photo");
  EXPECT_FALSE(decode(q(m_dir / "photos" / "bad.jpg")));
  EXPECT_FALSE(decode(q(m_dir / "photos" / "bad.jpg")));
  EXPECT_EQ(decoder.decodesStarted(), 8);

  // The session's photo is bounded more tightly than a rotating one, and each size is a
  // picture of its own.
  const QString large = photo("large.jpg", 3000, 1500);
  EXPECT_EQ(decode(large, BackdropDecoder::sessionPixels).photo->width, 2000);
  EXPECT_EQ(decode(large, BackdropDecoder::rotatingPixels).photo->width, 2400);
  EXPECT_EQ(decoder.decodesStarted(), 10);
}

TEST_F(BackdropTest, handsNothingToAReceiverThatIsGone) {
  BackdropDecoder decoder(m_background);
  bool answered = false;
  {
    QObject receiver;
    decoder.decode(photo("a.jpg"), BackdropDecoder::rotatingPixels, &receiver,
                   [&](const BackdropDecoder::Pictures&) { answered = true; });
  }
  ASSERT_TRUE(settles(decoder));
  EXPECT_FALSE(answered);
}

// ---- The window's photo

TEST_F(BackdropTest, showsTheSessionsPhotoOverTheRotatingOneWhileTheSessionNamesIt) {
  auto wallpapers = makeWallpapers();
  BackdropSource source(*wallpapers);
  EXPECT_FALSE(source.hasPicture());
  EXPECT_EQ(source.pictureId(), 0);
  wallpapers->next();
  ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasPicture(); }, 30000));
  EXPECT_FALSE(source.showsSessionPhoto());
  EXPECT_EQ(source.photo(), wallpapers->image());
  const int landscape = source.pictureId();

  QSignalSpy changes(&source, &BackdropSource::pictureChanged);
  const QString first = photo("first.jpg", 300, 200);
  source.setSessionPhoto(first);
  EXPECT_FALSE(source.showsSessionPhoto()) << "decoded off the main thread";
  ASSERT_TRUE(QTest::qWaitFor([&] { return source.showsSessionPhoto(); }, 30000));
  EXPECT_EQ(source.photo()->width, 300);
  EXPECT_EQ(source.blurred()->height, 200);
  EXPECT_NE(source.pictureId(), landscape);
  EXPECT_EQ(changes.count(), 1);
  const BackdropSource::Picture shown = source.photo();

  // A photo that cannot be decoded leaves the one on show; the rotation goes on underneath.
  writeFile(m_dir / "photos" / "bad.jpg", "not a photo");
  source.setSessionPhoto(q(m_dir / "photos" / "bad.jpg"));
  wallpapers->next();
  ASSERT_TRUE(settles(wallpapers->decoder()));
  EXPECT_EQ(source.photo(), shown);
  EXPECT_TRUE(source.showsSessionPhoto());

  // None: the rotating photo again, at once.
  source.setSessionPhoto({});
  EXPECT_FALSE(source.showsSessionPhoto());
  EXPECT_EQ(source.photo(), wallpapers->image());

  // Named again a moment later, it is still decoded and shows at once.
  const int decodes = wallpapers->decoder().decodesStarted();
  source.setSessionPhoto(first);
  EXPECT_TRUE(source.showsSessionPhoto());
  EXPECT_EQ(source.photo(), shown);
  EXPECT_EQ(wallpapers->decoder().decodesStarted(), decodes);
}

// Only the photo the session named last is shown: an earlier one decoded after it is dropped,
// and so is one decoded after the session named none.
struct LaterRequestCase {
  const char* name;
  const char* last;  // the photo named last; empty for none
};

void PrintTo(const LaterRequestCase& row, std::ostream* out) { *out << row.name; }

class ALaterRequest : public BackdropTest, public testing::WithParamInterface<LaterRequestCase> {};

TEST_P(ALaterRequest, outranksTheDecodesAskedForBeforeIt) {
  const LaterRequestCase& c = GetParam();
  auto wallpapers = makeWallpapers();
  BackdropSource source(*wallpapers);
  // Large enough to come back after the small one, decoded beside it.
  const QString large = photo("large.jpg", 4000, 3000);
  const QString last = *c.last ? photo(c.last, 120, 80) : QString();
  source.setSessionPhoto(large);
  source.setSessionPhoto(last);
  ASSERT_TRUE(settles(wallpapers->decoder()));
  EXPECT_EQ(wallpapers->decoder().decodesStarted(), last.isEmpty() ? 1 : 2);
  if (last.isEmpty()) {
    EXPECT_FALSE(source.showsSessionPhoto());
    EXPECT_FALSE(source.hasPicture());
  } else {
    ASSERT_TRUE(source.showsSessionPhoto());
    EXPECT_EQ(source.photo()->width, 120);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ALaterRequest,
                         testing::Values(LaterRequestCase{"anotherPhoto", "small.jpg"},
                                         LaterRequestCase{"none", ""}),
                         [](const testing::TestParamInfo<LaterRequestCase>& info) {
                           return std::string(info.param.name);
                         });
