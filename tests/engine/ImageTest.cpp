/*
 * Tests the image module on every photo kind the fixtures can write. They check the size and
 * orientation read from a header (`imageProperties`, `longestSide`), a bounded decode into an
 * upright RGBA `Bitmap`, and `decodeToPNG`, which renders a PNG frame and carries the photo's
 * metadata into it. Each test writes its inputs into a fresh `TempDir` through the fixtures. Most
 * checks find the fixture's marker colour near the upright top-left corner, so a picture turned or
 * mirrored the wrong way fails. The last test runs decodes from many threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Fixtures.h"
#include "Image.h"
#include "TempDir.h"

using namespace JXLConverter;
using fixtures::HeifRotation;
using fixtures::PhotoTraits;

namespace {

// Pixels are row-major at four bytes each, so x=1, y=1 in a 32-wide bitmap starts at (32 + 1) × 4
// = 132. The `size_t` cast comes before the multiply, and `at()` throws rather than reading past
// the buffer. The alpha byte is not returned.
fixtures::Rgb pixelAt(const Bitmap& bitmap, int x, int y) {
  const std::size_t at = (std::size_t(y) * bitmap.width + x) * 4;
  return {bitmap.rgba.at(at), bitmap.rgba.at(at + 1), bitmap.rgba.at(at + 2)};
}

// Every kind the fixtures can write, with how its header must read.
struct Kind {
  // The file name written in the test folder, with a different extension per case; it is also the
  // printed test name.
  std::string name;
  PhotoTraits traits;
  // Width and height the header must report, before any orientation is applied except where the
  // decoder applies it itself.
  int width;
  int height;
  // The orientation the header must report; none where the header reports nothing left to apply,
  // as in the HEIF cases.
  std::optional<int> orientation;
};

// Lets gtest print a failing case as its file name rather than as the bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class AnyInputKind : public testing::TestWithParam<Kind> {
 protected:
  TempDir m_folder;
};

// Only the header is read here; `longestSide` must agree with the larger of the two reported
// sides.
TEST_P(AnyInputKind, readsItsStoredSizeAndOrientationFromTheHeader) {
  const Kind& kind = GetParam();
  const auto file = m_folder / kind.name;
  fixtures::writePhoto(file, kind.traits);

  const auto properties = imageProperties(file);
  ASSERT_TRUE(properties);
  EXPECT_EQ(properties->width, kind.width);
  EXPECT_EQ(properties->height, kind.height);
  EXPECT_EQ(properties->orientation, kind.orientation);
  EXPECT_EQ(longestSide(file), std::max(kind.width, kind.height));
}

TEST_P(AnyInputKind, decodesUprightWithinTheLimit) {
  const Kind& kind = GetParam();
  const auto file = m_folder / kind.name;
  fixtures::writePhoto(file, kind.traits);

  // The limit caps the longest side. A 64 × 48 photo becomes 32 × 24, and 24 × 32 once turned
  // upright.
  const auto bitmap = decode(file, {.maxPixels = 32});
  ASSERT_TRUE(bitmap);
  // EXIF orientations 5 to 8 swap width and height; a missing orientation counts as 1, upright.
  const bool portrait = kind.traits.orientation.value_or(1) >= 5;
  EXPECT_EQ(bitmap->width, portrait ? 24 : 32);
  EXPECT_EQ(bitmap->height, portrait ? 32 : 24);
  // The buffer holds exactly four bytes per pixel, with no row padding.
  ASSERT_EQ(bitmap->rgba.size(), std::size_t(bitmap->width) * bitmap->height * 4);
  EXPECT_TRUE(fixtures::isMarker(pixelAt(*bitmap, 1, 1))) << pixelAt(*bitmap, 1, 1);
  // A pixel near the opposite corner must not be the marker, so a picture flipped or turned into
  // that corner fails.
  EXPECT_FALSE(fixtures::isMarker(pixelAt(*bitmap, bitmap->width - 4, bitmap->height - 2)));
}

TEST_P(AnyInputKind, becomesAnUprightPNG) {
  const Kind& kind = GetParam();
  const auto file = m_folder / kind.name;
  fixtures::writePhoto(file, kind.traits);
  const auto png = m_folder / "frame.png";

  // With no limit the frame keeps the full size, 64 × 48 or 48 × 64 when turned.
  const auto rendered = decodeToPNG(file, png, std::nullopt);
  ASSERT_TRUE(rendered);
  EXPECT_TRUE(fixtures::isMarker(fixtures::uprightPixel(png, 1, 1)));
  const bool portrait = kind.traits.orientation.value_or(1) >= 5;
  EXPECT_EQ(fixtures::pixelSize(png),
            (fixtures::PixelSize{portrait ? 48 : 64, portrait ? 64 : 48}));
}

// Traits with only the orientation set; everything else stays at the fixture's defaults.
PhotoTraits turned(int orientation) { return {.orientation = orientation}; }

// Several extensions of one format (.jpg, .jpeg, .jpe, .jfif) each get their own case, so each
// extension is recognised.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnyInputKind,
    testing::Values(
        Kind{"plain.jpg", {}, 64, 48, std::nullopt}, Kind{"turned.jpeg", turned(6), 64, 48, 6},
        Kind{"mirrored.jpe", turned(5), 64, 48, 5}, Kind{"flipped.jfif", turned(3), 64, 48, 3},
        Kind{"eight.png", {}, 64, 48, std::nullopt},
        Kind{"sixteen.png", {.sixteenBit = true}, 64, 48, std::nullopt},
        Kind{"alpha.png", {.alpha = true}, 64, 48, std::nullopt},
        Kind{"turned.tif", turned(8), 64, 48, 8},
        Kind{"deep.tiff", {.sixteenBit = true}, 64, 48, 1}, Kind{"photo.webp", {}, 64, 48, 1},
        // The HEIF decoder applies the file's own transform: shown size, no
        // orientation left to apply.
        Kind{"phone.heic", turned(6), 48, 64, std::nullopt},
        Kind{"phone.heif", turned(8), 48, 64, std::nullopt},
        Kind{"camera.hif", {}, 64, 48, std::nullopt}, Kind{"photo.avif", {}, 64, 48, std::nullopt},
        Kind{"photo.bmp", {}, 64, 48, 1}, Kind{"photo.ppm", {}, 64, 48, std::nullopt},
        Kind{"photo.pnm", {.sixteenBit = true}, 64, 48, std::nullopt},
        Kind{"photo.pfm", {}, 64, 48, std::nullopt}, Kind{"photo.gif", {}, 64, 48, std::nullopt},
        Kind{"camera.dng", turned(6), 64, 48, 6}, Kind{"result.jxl", {}, 64, 48, 1}),
    [](const testing::TestParamInfo<Kind>& info) {
      // gtest accepts only letters, digits and underscores in a parameter name, so "turned.jpeg"
      // becomes "turned_jpeg".
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(AnImage, withAnOddNameStillOpens) {
  TempDir folder;
  // Brackets, quotes, a leading dash, non-ASCII letters and shell characters. Each name must reach
  // the libraries unchanged and open.
  for (const std::string name : {"a[1].jpg", "it's \"quoted\".jpg", "-leading dash.png",
                                 "ação ñ.webp", "spaced [x].bmp", "a:b;c&d.heic"}) {
    SCOPED_TRACE(name);
    const auto file = folder / name;
    fixtures::writePhoto(file);
    EXPECT_EQ(longestSide(file), 64);
    EXPECT_TRUE(decode(file, {.maxPixels = 16}));
    // A limit of 32 on the longest side; the test checks only that rendering succeeds.
    EXPECT_TRUE(decodeToPNG(file, folder / "frame.png", 32));
  }
}

TEST(AnImage, thatCannotBeReadHasNoSizeAndNoPNG) {
  TempDir folder;
  fixtures::writeJpeg(folder / "whole.jpg", {.width = 256, .height = 192});
  const std::string whole = readFile(folder / "whole.jpg");
  struct Case {
    std::string name;
    // Written into the test folder only when present. With `nullopt`, the path never exists.
    std::optional<std::string> bytes;  // none: no file at all
    int longest;
  };
  const std::vector<Case> cases{
      {"missing.jpg", std::nullopt, 0},
      {"empty.jpg", "", 0},
      {"notes.jpg", "these are not pixels\n", 0},
      {"notes.heic", "these are not pixels\n", 0},
      {"notes.dng", "II*\0 not a raw file", 0},
      // The header is whole, the pixels are not: the size is known, the pixels unreadable.
      {"truncated.jpg", whole.substr(0, whole.size() / 2), 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder / c.name;
    if (c.bytes) writeFile(file, *c.bytes);
    EXPECT_EQ(longestSide(file), c.longest);
    // The header-less cases must fail even the header read and a small decode. The truncated JPEG
    // still reports its size.
    if (c.longest == 0) {
      EXPECT_FALSE(imageProperties(file));
      EXPECT_FALSE(decode(file, {.maxPixels = 120}));
    }
    // Every case, the truncated one too, ends in the unreadable error rather than a partial frame.
    const auto png = decodeToPNG(file, folder / "frame.png", std::nullopt);
    ASSERT_FALSE(png);
    EXPECT_EQ(png.error(), Error(ConversionError::unreadable()));
  }
}

TEST(ADecode, keepsTheAspectRatioUprightAndNeverEnlarges) {
  TempDir folder;
  const auto large = folder / "large.jpg";
  // Orientation 6 makes the upright picture 2000 × 3000.
  fixtures::writeJpeg(large, {.width = 3000, .height = 2000, .orientation = 6});
  const auto small = folder / "small.jpg";
  fixtures::writeJpeg(small);

  // The upright longest side of 3000 scales down to 120. That is a factor of 0.04, so the width is
  // 2000 × 0.04 = 80.
  const auto thumbnail = decode(large, {.maxPixels = 120});
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->width, 80);
  EXPECT_EQ(thumbnail->height, 120);
  EXPECT_TRUE(fixtures::isMarker(pixelAt(*thumbnail, 2, 2)));
  // The top-right and bottom-left corners must differ from the marker, so the turn is a rotation
  // and not a mirror.
  EXPECT_FALSE(fixtures::isMarker(pixelAt(*thumbnail, 77, 2)));
  EXPECT_FALSE(fixtures::isMarker(pixelAt(*thumbnail, 2, 117)));

  // A limit of 120 is above the photo's 64 × 48, so the size stays as it is; a decode never
  // enlarges.
  const auto unbounded = decode(small, {.maxPixels = 120});
  ASSERT_TRUE(unbounded);
  EXPECT_EQ(unbounded->width, 64);
  EXPECT_EQ(unbounded->height, 48);
  const auto full = decode(small);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, 64);
}

TEST(ADecode, ofATransparentPhotoKeepsItsAlpha) {
  TempDir folder;
  const auto file = folder / "alpha.png";
  fixtures::writePhoto(file, {.alpha = true});
  const auto bitmap = decode(file);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->rgba.at(3), 255);                                       // left: opaque
  // The alpha byte of the last pixel in the first row; the fixture's alpha runs from opaque on the
  // left to clear on the right.
  EXPECT_EQ(bitmap->rgba.at((std::size_t(bitmap->width) - 1) * 4 + 3), 0);  // right: clear
}

TEST(ADecodeToPNG, copiesAnUprightPhotoStraightWithItsProperties) {
  TempDir folder;
  const auto tiff = folder / "upright.tif";
  fixtures::writePhoto(tiff, {.orientation = 1, .camera = fixtures::CameraMetadata{}});
  const auto png = folder / "frame.png";

  const auto rendered = decodeToPNG(tiff, png, std::nullopt);
  ASSERT_TRUE(rendered);
  // False for an upright photo at full size. The tests below expect true once pixels are turned or
  // scaled, or a HEIF's orientation must be reset.
  EXPECT_FALSE(rendered.value());
  EXPECT_EQ(fixtures::pixelSize(png), (fixtures::PixelSize{64, 48}));
  EXPECT_EQ(fixtures::exifOrientation(png), 1);
  // Camera tags and the stated pixel size travel into the PNG unchanged.
  EXPECT_EQ(fixtures::metadataValue(png, "Exif.Image.Make"), "Nimbra Optics");
  EXPECT_EQ(fixtures::metadataValue(png, "Exif.Photo.DateTimeOriginal"), "2024:05:17 10:30:00");
  EXPECT_EQ(fixtures::metadataValue(png, "Exif.Photo.PixelXDimension"), "64");
}

TEST(ADecodeToPNG, turnsARotatedPhotoUprightAndSaysSo) {
  TempDir folder;
  const auto jpeg = folder / "turned.jpg";
  fixtures::writeJpeg(jpeg, {.orientation = 6, .camera = fixtures::CameraMetadata{}});
  const auto png = folder / "frame.png";

  const auto rendered = decodeToPNG(jpeg, png, std::nullopt);
  ASSERT_TRUE(rendered);
  EXPECT_TRUE(rendered.value());
  // The stored pixels themselves are turned. The marker sits at stored (1, 1), and the PNG states
  // orientation 1, so no viewer turns it again.
  EXPECT_EQ(fixtures::pixelSize(png), (fixtures::PixelSize{48, 64}));
  EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(png, 1, 1)));
  EXPECT_EQ(fixtures::exifOrientation(png), 1);
  EXPECT_EQ(fixtures::metadataValue(png, "Exif.Image.Model"), "NX-1");
}

TEST(ADecodeToPNG, downscalesToTheLimitAndRewritesTheExifDimensions) {
  TempDir folder;
  struct Case {
    std::optional<int> orientation;
    int width;
    int height;
  };
  // 3000 × 2000 with a limit of 1920 scales by 0.64 to 1920 × 1280. Orientation 8 swaps that to
  // 1280 × 1920.
  for (const Case& c : {Case{std::nullopt, 1920, 1280}, Case{8, 1280, 1920}}) {
    // A missing orientation is traced as 1.
    SCOPED_TRACE(c.orientation.value_or(1));
    const auto jpeg = folder / "large.jpg";
    fixtures::writeJpeg(jpeg, {.width = 3000,
                               .height = 2000,
                               .orientation = c.orientation,
                               .camera = fixtures::CameraMetadata{}});
    const auto png = folder / "frame.png";

    const auto rendered = decodeToPNG(jpeg, png, 1920);
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(rendered.value());
    EXPECT_EQ(fixtures::pixelSize(png), (fixtures::PixelSize{c.width, c.height}));
    // The EXIF pixel dimensions must state the downscaled size, not the camera's 3000 × 2000.
    EXPECT_EQ(fixtures::metadataValue(png, "Exif.Photo.PixelXDimension"), std::to_string(c.width));
    EXPECT_EQ(fixtures::metadataValue(png, "Exif.Photo.PixelYDimension"), std::to_string(c.height));
    EXPECT_EQ(fixtures::exifOrientation(png), 1);
    EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(png, 3, 3)));
  }
}

// A HEIF decoder applies the file's own transform; the EXIF block inside still states the
// camera's orientation. Neither the PNG nor a copy of that EXIF may turn the pixels again.
TEST(ADecodeToPNG, ofAHeifPhotoNeverLeavesAnOrientationThatWouldTurnItTwice) {
  TempDir folder;
  // The rotation is stated in both the container and the EXIF, or in the EXIF alone; neither may
  // leave a second turn in the PNG.
  for (const auto rotation : {HeifRotation::containerAndExif, HeifRotation::exifOnly}) {
    SCOPED_TRACE(rotation == HeifRotation::containerAndExif ? "container" : "exif only");
    const auto heic = folder / "phone.heic";
    fixtures::writePhoto(
        heic, {.orientation = 6, .camera = fixtures::CameraMetadata{}, .heifRotation = rotation});
    const auto png = folder / "frame.png";

    const auto rendered = decodeToPNG(heic, png, std::nullopt);
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(rendered.value());  // the photo's EXIF orientation must be reset when copied
    EXPECT_EQ(fixtures::exifOrientation(png), 1);
    EXPECT_EQ(fixtures::metadataValue(png, "Exif.Image.Make"), "Nimbra Optics");
    // The PNG shows what the HEIF shows.
    EXPECT_EQ(fixtures::pixelSize(png), fixtures::pixelSize(heic));
    // The PNG's stored pixel must match the HEIF's pixel as shown, whichever way the fixture
    // stored the turn.
    EXPECT_EQ(fixtures::isMarker(fixtures::storedPixel(png, 1, 1)),
              fixtures::isMarker(fixtures::uprightPixel(heic, 1, 1)));
  }
}

TEST(ADecodeToPNG, developsARawPhotoUprightWithTheCamerasMetadata) {
  TempDir folder;
  const auto dng = folder / "camera.dng";
  // The raw file is developed, turned upright, and given the camera's tags, but not its TIFF
  // layout tags.
  fixtures::writeDng(dng, {.orientation = 6, .camera = fixtures::CameraMetadata{}});

  const auto full = folder / "full.png";
  const auto rendered = decodeToPNG(dng, full, std::nullopt);
  ASSERT_TRUE(rendered);
  EXPECT_TRUE(rendered.value());
  EXPECT_EQ(fixtures::pixelSize(full), (fixtures::PixelSize{48, 64}));
  EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(full, 1, 1)));
  EXPECT_EQ(fixtures::exifOrientation(full), 1);
  EXPECT_EQ(fixtures::metadataValue(full, "Exif.Image.Make"), "Nimbra Optics");
  EXPECT_EQ(fixtures::metadataValue(full, "Exif.Photo.DateTimeOriginal"), "2024:05:17 10:30:00");
  // The raw file's own layout does not describe the PNG.
  EXPECT_FALSE(fixtures::metadataValue(full, "Exif.Image.StripOffsets"));
  EXPECT_FALSE(fixtures::metadataValue(full, "Exif.Image.DNGVersion"));

  const auto small = folder / "small.png";
  // Longest side 16: the upright 48 × 64 scales by 0.25 to 12 × 16.
  ASSERT_TRUE(decodeToPNG(dng, small, 16));
  EXPECT_EQ(fixtures::pixelSize(small), (fixtures::PixelSize{12, 16}));
  // At that size the marker must still cover the very first pixel.
  EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(small, 0, 0)));
}

TEST(TheImageModule, servesManyThreadsAtOnce) {
  TempDir folder;
  // One file per kind, each decoded by three threads, so 18 threads share six inputs.
  const std::vector<std::string> names{"a.jpg", "b.heic", "c.dng", "d.png", "e.webp", "f.tif"};
  for (const auto& name : names) {
    fixtures::writePhoto(folder / name, {.orientation = 6, .camera = fixtures::CameraMetadata{}});
  }
  // One slot per thread, written only by that thread, so the counters need no lock.
  std::vector<int> failures(names.size() * 3, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < failures.size(); ++i) {
    threads.emplace_back([&, i] {
      const auto file = folder / names[i % names.size()];
      for (int round = 0; round < 3; ++round) {
        const auto bitmap = decode(file, {.maxPixels = 20});
        // Each thread writes its own frame file, so no two threads render to the same PNG.
        const auto png = decodeToPNG(file, folder / ("frame" + std::to_string(i) + ".png"), 24);
        if (!bitmap || !png || !fixtures::isMarker(pixelAt(*bitmap, 0, 0))) ++failures[i];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Comparing whole vectors shows which thread slots failed, not just a total.
  EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

}  // namespace
