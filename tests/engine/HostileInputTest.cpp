#include <gtest/gtest.h>

#include <chrono>

#include "Converter.h"
#include "Fixtures.h"
#include "HostileFiles.h"
#include "Image.h"
#include "ImageLibraries.h"
#include "MemoryModel.h"
#include "PeakMemory.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;
using hostile::HostileFile;

namespace {

std::string errorText(const Expected<ConversionOutput>& result) {
  return result ? "<success: " + result.value().output.string() + ">" : describe(result.error());
}

// Too large, unreadable, or the encoder's own reason (the encoders that stream their input
// meet the missing data before they need much memory).
bool isClearFailure(const Error& error) {
  const auto* conversion = std::get_if<ConversionError>(&error);
  if (!conversion) return false;
  using Kind = ConversionError::Kind;
  return conversion->kind() == Kind::tooLarge || conversion->kind() == Kind::unreadable ||
         (conversion->kind() == Kind::encoderFailed && !conversion->message().empty());
}

std::string testName(const testing::TestParamInfo<HostileFile>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class AFileThatIsNoPhoto : public testing::TestWithParam<HostileFile> {
 protected:
  TempDir m_folder;
};

TEST_P(AFileThatIsNoPhoto, isUnreadableWhateverItIsCalled) {
  const fs::path file = hostile::write(m_folder.path(), GetParam());

  EXPECT_FALSE(imageProperties(file));
  EXPECT_FALSE(decode(file, {.maxPixels = 120}));
  EXPECT_FALSE(decode(file));
  const auto png = decodeToPNG(file, m_folder / "frame.png", std::nullopt);
  ASSERT_FALSE(png);
  EXPECT_EQ(png.error(), Error(ConversionError::unreadable()));
  for (QualityMode mode : {QualityMode::visual, QualityMode::compatible}) {
    const auto result = convert(file, m_folder / "out", {.mode = mode});
    ASSERT_FALSE(result) << errorText(result);
    EXPECT_EQ(result.error(), Error(ConversionError::unreadable()));
  }
  EXPECT_FALSE(fs::exists(m_folder / hostile::scriptOutput));
}

INSTANTIATE_TEST_SUITE_P(Impostors, AFileThatIsNoPhoto, testing::ValuesIn(hostile::impostors()),
                         testName);

class APixelBomb : public testing::TestWithParam<HostileFile> {
 protected:
  TempDir m_folder;
};

// A header that claims more pixels than the data holds: the size is read without decoding,
// nothing is decoded that would not fit, and every conversion ends in a clear failure at once,
// in whatever mode, without this process or an encoder growing.
TEST_P(APixelBomb, failsAtOnceWithoutExhaustingMemory) {
  const HostileFile& bomb = GetParam();
  const fs::path file = hostile::write(m_folder.path(), bomb);
  const std::int64_t residentBefore = peak::resident();
  const auto started = std::chrono::steady_clock::now();

  if (const auto properties = imageProperties(file)) {
    EXPECT_EQ(properties->pixels(), bomb.claimedPixels);
  }
  EXPECT_FALSE(decode(file, {.maxPixels = 120, .memoryLimit = previewMemoryLimit()}));
  EXPECT_FALSE(decode(file, {.memoryLimit = comparisonMemoryLimit() / 2}));
  for (QualityMode mode : allQualityModes) {
    SCOPED_TRACE(rawValue(mode));
    const auto result = convert(file, m_folder / "out", {.mode = mode});
    ASSERT_FALSE(result) << errorText(result);
    EXPECT_TRUE(isClearFailure(result.error())) << describe(result.error());
  }

  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_LT(peak::resident() - residentBefore, 256 << 20);
  EXPECT_LT(peak::childResident(), 256 << 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, APixelBomb, testing::ValuesIn(hostile::pixelBombs()), testName);

// Huffman coding spends a bit at least on every 8 × 8 block: a JPEG of a few kilobytes cannot
// hold sixteen million pixels, and is not decoded into sixteen million grey ones.
TEST(AJpeg, whoseDataCannotHoldItsFrameIsUnreadableAtAnyClaimedSize) {
  TempDir folder;
  fixtures::writeJpeg(folder / "small.jpg", {.width = 64, .height = 48});
  std::string bytes = readFile(folder / "small.jpg");
  const std::size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  bytes[frame + 5] = bytes[frame + 7] = char(4000 >> 8);
  bytes[frame + 6] = bytes[frame + 8] = char(4000 & 0xFF);
  writeFile(folder / "claims.jpg", bytes);

  EXPECT_EQ(longestSide(folder / "small.jpg"), 64);
  EXPECT_FALSE(imageProperties(folder / "claims.jpg"));
  const auto result = convert(folder / "claims.jpg", folder / "out", {});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), Error(ConversionError::unreadable()));
}

// What a decode would take is judged from the header, before a pixel is decoded.
TEST(ABoundedDecode, refusesAPhotoWhoseDecodeWouldNotFitItsLimit) {
  TempDir folder;
  const auto photo = folder / "photo.png";
  fixtures::writePhoto(photo, {.width = 1000, .height = 800});
  const auto properties = imageProperties(photo);
  ASSERT_TRUE(properties);
  const std::int64_t needs = decodeMemory(properties->kind, properties->pixels(), 1,
                                          properties->pixels(), DecodeInto::bitmap);

  EXPECT_FALSE(decode(photo, {.memoryLimit = needs - 1}));
  const auto bitmap = decode(photo, {.memoryLimit = needs});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 1000);
}

// Whatever asks libvips to open content that is not a photo, by any road, finds every loader
// that would read it refused; a photo still opens.
TEST(TheImageLibraries, refuseEveryLoaderButThoseOfPhotoKinds) {
  detail::initialiseImageLibraries();
  for (const HostileFile& impostor : hostile::impostors()) {
    const std::string bytes = impostor.content();
    EXPECT_THROW(vips::VImage::new_from_buffer(bytes.data(), bytes.size(), "").width(),
                 vips::VError)
        << impostor.name;
  }
  TempDir folder;
  fixtures::writePhoto(folder / "photo.png", {.width = 8, .height = 8});
  const std::string png = readFile(folder / "photo.png");
  EXPECT_EQ(vips::VImage::new_from_buffer(png.data(), png.size(), "").width(), 8);
}

}  // namespace
