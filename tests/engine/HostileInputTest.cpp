#include <gtest/gtest.h>

#include "Converter.h"
#include "Fixtures.h"
#include "HostileFiles.h"
#include "Image.h"
#include "ImageLibraries.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;
using hostile::HostileFile;

namespace {

std::string errorText(const Expected<ConversionOutput>& result) {
  return result ? "<success: " + result.value().output.string() + ">" : describe(result.error());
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
