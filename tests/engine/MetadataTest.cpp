/*
 * Tests `copyMetadata`, which merges a source photo's EXIF, IPTC and XMP into a JPEG written
 * without metadata. The entropy-coded data must stay byte for byte. The third argument, when true,
 * makes the copy say upright (orientation 1) in EXIF and XMP; when false, the source's orientation
 * is kept. Each test starts from a fresh 48 × 64 JPEG that carries two tags of its own. They check
 * that source tags win over the JPEG's own and that the copy describes the result's real size, not
 * the source's layout. A failed copy must leave no hidden temporary file.
 */
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

#include "Fixtures.h"
#include "Metadata.h"
#include "TempDir.h"

using namespace JXLConverter;

namespace {

// The entropy-coded image data: everything from the start-of-scan marker on.
std::string scanData(const std::filesystem::path& jpeg) {
  // The JPEG start-of-scan marker bytes.
  const std::string bytes = readFile(jpeg);
  const auto start = bytes.find("\xFF\xDA");
  // Empty when there is no scan, which is why the first test asserts a non-empty scan before
  // comparing.
  return start == std::string::npos ? std::string() : bytes.substr(start);
}

// Names starting with a dot, such as a temporary file a write could leave behind.
std::vector<std::string> hiddenFiles(const std::filesystem::path& folder) {
  std::vector<std::string> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".")) {
      hidden.push_back(entry.path().filename().string());
    }
  }
  return hidden;
}

void setTags(const std::filesystem::path& file,
             const std::vector<std::pair<std::string, std::string>>& tags) {
  auto image = Exiv2::ImageFactory::open(file.string());
  image->readMetadata();
  for (const auto& [key, value] : tags) {
    // Keys starting with "Xmp." go to the XMP block, all others to EXIF; the file is rewritten in
    // place afterwards.
    if (key.starts_with("Xmp.")) {
      image->xmpData()[key] = value;
    } else {
      image->exifData()[key] = value;
    }
  }
  image->writeMetadata();
}

class ACopyOfMetadata : public testing::Test {
 protected:
  // Runs before each test, so each test gets its own JPEG in its own folder.
  void SetUp() override {
    // What cjpegli leaves: a JPEG without metadata, here with one tag of its own.
    fixtures::writeJpeg(m_jpeg, {.width = 48, .height = 64});
    // `Make` is set here so a test can see the source's value replace it, while `Software` has no
    // source value and must survive.
    setTags(m_jpeg, {{"Exif.Image.Software", "encoder"}, {"Exif.Image.Make", "Encoder Inc"}});
  }

  TempDir m_folder;
  // Declared after `m_folder`, so the folder exists when this path is built.
  std::filesystem::path m_jpeg = m_folder / "result.jpg";
};

TEST_F(ACopyOfMetadata, mergesTheCamerasMetadataWithoutTouchingThePixels) {
  const auto source = m_folder / "photo.jpg";
  fixtures::writeJpeg(source, {.orientation = 6, .camera = fixtures::CameraMetadata{}});
  const std::string pixels = scanData(m_jpeg);

  // False keeps the source's orientation, which is 6 here.
  ASSERT_TRUE(copyMetadata(source, m_jpeg, false));

  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Image.Make"), "Nimbra Optics");  // source wins
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Image.Software"), "encoder");    // kept
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Photo.DateTimeOriginal"), "2024:05:17 10:30:00");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.GPSInfo.GPSLatitude"), "38/1 43/1 2028/100");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.GPSInfo.GPSLongitudeRef"), "W");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Iptc.Application2.City"), "Lisboa");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Xmp.photoshop.City"), "Lisboa");
  EXPECT_EQ(fixtures::exifOrientation(m_jpeg), 6);
  ASSERT_FALSE(pixels.empty());
  // The merge rewrites only the metadata; the scan data from the marker on is unchanged.
  EXPECT_EQ(scanData(m_jpeg), pixels);
  EXPECT_TRUE(hiddenFiles(m_folder.path()).empty());
}

TEST_F(ACopyOfMetadata, saysUprightInExifAndXmpWhenTheOrientationIsReset) {
  const auto source = m_folder / "photo.jpg";
  fixtures::writeJpeg(source, {.orientation = 8, .camera = fixtures::CameraMetadata{}});
  // The orientation is stated in XMP as well, so both places must be reset.
  setTags(source, {{"Xmp.tiff.Orientation", "8"}});

  ASSERT_TRUE(copyMetadata(source, m_jpeg, true));

  EXPECT_EQ(fixtures::exifOrientation(m_jpeg), 1);
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Xmp.tiff.Orientation"), "1");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Image.Model"), "NX-1");
}

// The photo's own size would be wrong for a downscaled result.
TEST_F(ACopyOfMetadata, statesTheResultsRealPixelSize) {
  const auto source = m_folder / "large.jpg";
  fixtures::writeJpeg(source, {.width = 640, .height = 480, .camera = fixtures::CameraMetadata{}});
  ASSERT_EQ(fixtures::metadataValue(source, "Exif.Photo.PixelXDimension"), "640");

  // The JPEG is 48 × 64 while the source states 640 × 480; the copy must state the JPEG's size.
  ASSERT_TRUE(copyMetadata(source, m_jpeg, true));

  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Photo.PixelXDimension"), "48");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Photo.PixelYDimension"), "64");
}

TEST_F(ACopyOfMetadata, leavesTheSourcesFileLayoutBehind) {
  const auto dng = m_folder / "camera.dng";
  fixtures::writeDng(dng, {.orientation = 6, .camera = fixtures::CameraMetadata{}});
  const std::string pixels = scanData(m_jpeg);

  // Tags that describe where a DNG keeps its raw data would be false in the JPEG, so only the
  // camera tags may come across.
  ASSERT_TRUE(copyMetadata(dng, m_jpeg, true));

  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Image.Model"), "NX-1");
  EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Photo.DateTimeOriginal"), "2024:05:17 10:30:00");
  for (const std::string key : {"Exif.Image.StripOffsets", "Exif.Image.StripByteCounts",
                                "Exif.Image.BitsPerSample", "Exif.Image.PhotometricInterpretation",
                                "Exif.Image.DNGVersion", "Exif.Image.ColorMatrix1"}) {
    EXPECT_FALSE(fixtures::metadataValue(m_jpeg, key)) << key;
  }
  EXPECT_EQ(scanData(m_jpeg), pixels);
  const auto size = fixtures::pixelSize(m_jpeg);
  EXPECT_EQ(size, (fixtures::PixelSize{48, 64}));
}

TEST_F(ACopyOfMetadata, fromAPhotoWithoutMetadataLeavesTheJpegAsItWas) {
  const std::string before = readFile(m_jpeg);
  // Sources that carry no metadata; the JPEG must not be rewritten at all.
  for (const std::string name : {"plain.ppm", "plain.png", "plain.gif"}) {
    SCOPED_TRACE(name);
    const auto source = m_folder / name;
    fixtures::writePhoto(source);
    ASSERT_TRUE(copyMetadata(source, m_jpeg, true));
    EXPECT_EQ(readFile(m_jpeg), before);
  }
}

TEST_F(ACopyOfMetadata, thatCannotBeWrittenFailsAndLeavesNoHiddenFile) {
  const auto source = m_folder / "photo.jpg";
  fixtures::writeJpeg(source, {.camera = fixtures::CameraMetadata{}});
  const auto notAJpeg = m_folder / "broken.jpg";
  writeFile(notAJpeg, "cjpegli wrote something else\n");

  // One target is not a JPEG and one does not exist; both must fail with the encoder-failed error.
  for (const auto& target : {notAJpeg, m_folder / "missing.jpg"}) {
    SCOPED_TRACE(target.filename().string());
    const auto copied = copyMetadata(source, target, false);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(),
              Error(ConversionError::encoderFailed("Não foi possível copiar os metadados")));
    EXPECT_TRUE(hiddenFiles(m_folder.path()).empty());
  }
  // A failed copy leaves the target file's bytes as they were.
  EXPECT_EQ(readFile(notAJpeg), "cjpegli wrote something else\n");
}

// Exiv2 does not follow every HEIF layout (tiled grids); their metadata still travels.
TEST_F(ACopyOfMetadata, carriesAHeifPhotosMetadata) {
  // A plain HEIF and a tiled grid; both must deliver their EXIF and XMP.
  for (const bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "grid" : "single image");
    const auto heic = m_folder / "phone.heic";
    fixtures::writePhoto(
        heic, {.orientation = 6, .camera = fixtures::CameraMetadata{}, .heifGrid = grid});

    // With the reset asked for, the HEIF's orientation 6 becomes 1 in the JPEG.
    ASSERT_TRUE(copyMetadata(heic, m_jpeg, true));

    EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Exif.Image.Make"), "Nimbra Optics");
    EXPECT_EQ(fixtures::metadataValue(m_jpeg, "Xmp.photoshop.City"), "Lisboa");
    EXPECT_EQ(fixtures::exifOrientation(m_jpeg), 1);
  }
}

}  // namespace
