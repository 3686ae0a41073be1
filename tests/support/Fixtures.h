// Real test photos of every kind the engine reads, generated on the spot, and small helpers that
// read a file back for assertions.
//
// Every generated photo shows, once its orientation is applied, a red block in its top-left
// corner (a quarter of the width and of the height) over a green/blue gradient with noise. The
// gradient never has much red, so a red corner proves that a photo came out upright, and the
// noise gives encoders realistic work. Width and height are the stored size: a photo with
// orientation 6 is stored `width`×`height` and shown `height`×`width`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace fixtures {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// The colour of the top-left block.
inline constexpr Rgb kMarker{255, 0, 0};
// True for a pixel that belongs to the top-left block, allowing for compression and scaling.
bool isMarker(Rgb colour);

// The camera metadata a photo can carry; the defaults are what the tests look for.
struct CameraMetadata {
  std::string make = "Nimbra Optics";
  std::string model = "NX-1";
  std::string dateTimeOriginal = "2024:05:17 10:30:00";
  double latitude = 38.7223;        // north
  double longitude = -9.1393;       // west
  std::string iptcCity = "Lisboa";  // Iptc.Application2.City
  std::string xmpCity = "Lisboa";   // Xmp.photoshop.City
};

// How a HEIF file states its orientation.
enum class HeifRotation {
  // As phones write it: the pixels are stored turned, the container's transform box turns
  // them back, and the EXIF block repeats the orientation.
  containerAndExif,
  // The pixels are stored turned and only the EXIF block says how to show them.
  exifOnly,
};

struct PhotoTraits {
  int width = 64;
  int height = 48;
  // The EXIF/TIFF orientation code 1–8 written into the file; none writes no orientation.
  std::optional<int> orientation;
  std::optional<CameraMetadata> camera;
  int quality = 90;         // lossy formats
  bool alpha = false;       // PNG, TIFF, WebP, HEIF: a transparent right edge
  bool sixteenBit = false;  // PNG, TIFF, PPM
  bool grey = false;        // JPEG, PNG, TIFF, PPM
  // One colour under the top-left block instead of the noisy gradient: the flattest picture.
  bool flat = false;
  HeifRotation heifRotation = HeifRotation::containerAndExif;
  // HEIF: stored as a grid of tiles with an idat box, as phones store photos.
  bool heifGrid = false;
};

// Writes a photo whose kind follows the file's extension: jpg jpeg jpe jfif png tif tiff webp
// heic heif hif avif bmp ppm pnm pgm pfm gif dng jxl. Throws std::runtime_error when it cannot.
void writePhoto(const std::filesystem::path& file, const PhotoTraits& traits = {});
// A JPEG whatever the file is called.
void writeJpeg(const std::filesystem::path& file, const PhotoTraits& traits = {});

// The bytes of the smallest real photo, one grey pixel in binary PPM, padded with white space
// inside its header to exactly `bytes` bytes (at least 14), whatever its file will be called:
// for tests where only a photo's byte count matters, not its pixels.
std::string tinyPhoto(std::size_t bytes);

// A camera raw file as cameras and converters write DNG: a little-endian TIFF with DNGVersion
// and 16-bit linear RGB data, camera make and model, and the traits's orientation if any.
void writeDng(const std::filesystem::path& file, const PhotoTraits& traits = {});

// Read-back helpers for assertions; each throws std::runtime_error when the file cannot be read.
struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};
// The stored size, orientation not applied.
PixelSize pixelSize(const std::filesystem::path& file);
// The colour at (x, y) of the stored pixels (no orientation applied), alpha ignored.
Rgb storedPixel(const std::filesystem::path& file, int x, int y);
// The colour at (x, y) of the photo shown upright (its EXIF orientation applied).
Rgb uprightPixel(const std::filesystem::path& file, int x, int y);
// Exiv2's view of the file's metadata: the value of one EXIF, IPTC or XMP key
// ("Exif.Image.Make", "Iptc.Application2.City", "Xmp.photoshop.City"); none when absent.
std::optional<std::string> metadataValue(const std::filesystem::path& file, const std::string& key);
// Exif.Image.Orientation as a number; none when absent.
std::optional<int> exifOrientation(const std::filesystem::path& file);

std::ostream& operator<<(std::ostream& out, const Rgb& colour);
std::ostream& operator<<(std::ostream& out, const PixelSize& size);

}  // namespace fixtures
