/*
 * Generates test photos in many formats from one synthetic picture, and reads files back for
 * assertions. storedImage builds the upright content with libvips and turns it into stored pixels
 * by the inverse of the requested orientation. writeAs then picks a saver by extension, while
 * HEIF/AVIF go through libheif and DNG through the small TiffWriter defined here. Metadata reaches
 * files in three ways: Exiv2 rewrites finished JPEG, TIFF and WebP files, PNG gets EXIF and XMP
 * blobs attached to the libvips image before saving, and HEIF gets them through libheif's metadata
 * calls. The writers and readers that use a library first run the shared library start.
 */
#include "Fixtures.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>
#include <vips/vips8>

#include "ImageLibraries.h"

namespace fixtures {
namespace {

using vips::VImage;

// The engine's own start of the libraries, shared with the code under test: libvips returns at
// once to a second caller while the first is still starting it, so a fixture starting it on its
// own beside a thread of the code under test could use it half started.
void initialiseLibraries() { JXLConverter::detail::initialiseImageLibraries(); }

// Drops the dot and lower-cases byte by byte, so "Photo.JPG" gives "jpg". A name with no extension
// gives an empty string, which writeAs rejects as having no writer.
std::string lowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Orientations 5 to 8 include a quarter turn, so the shown width and height are the stored ones
// swapped; a missing orientation counts as 1.
bool swapsSides(std::optional<int> orientation) { return orientation.value_or(1) >= 5; }

// The photo as it is meant to be seen: 8-bit sRGB (grey when asked), with alpha when asked.
VImage uprightContent(int width, int height, const PhotoTraits& traits) {
  // xyz yields two bands holding each pixel's own x and y coordinate; they feed both the ramps and
  // the masks below.
  VImage xy = VImage::xyz(width, height);
  VImage x = xy[0];
  VImage y = xy[1];
  // Red is a constant 20, while green and blue ramp from 40 to 215 across the width and height.
  // With width 64, green at x=63 is 63×175/63+40 = 215. std::max(...,1) keeps a one-pixel side
  // from dividing by zero.
  VImage red = VImage::black(width, height).linear(1.0, 20.0);
  VImage green = x.linear(175.0 / std::max(width - 1, 1), 40.0);
  VImage blue = y.linear(175.0 / std::max(height - 1, 1), 40.0);
  // Fixed seeds make the noise repeat from run to run, and sigma 8 around a red of 20 stays well
  // below the red threshold in isMarker.
  VImage noise =
      VImage::gaussnoise(width, height,
                         VImage::option()->set("mean", 0.0)->set("sigma", 8.0)->set("seed", 7))
          .bandjoin(VImage::gaussnoise(
              width, height,
              VImage::option()->set("mean", 0.0)->set("sigma", 8.0)->set("seed", 11)))
          .bandjoin(VImage::gaussnoise(
              width, height,
              VImage::option()->set("mean", 0.0)->set("sigma", 8.0)->set("seed", 13)));
  VImage gradient = traits.flat ? VImage::black(width, height, VImage::option()->set("bands", 3))
                                      .linear(1.0, std::vector<double>{20, 120, 160})
                                : red.bandjoin(green).bandjoin(blue) + noise;
  // With width 64 and height 48, this mask is x < 16 and y < 12.
  VImage inCorner = (x < width / 4.0) & (y < height / 4.0);
  std::vector<double> marker{double(kMarker.r), double(kMarker.g), double(kMarker.b)};
  // Inside the mask the marker's three values replace the gradient. The copy labels the 8-bit
  // result sRGB so that colourspace and the savers treat it as colour.
  VImage rgb = inCorner.ifthenelse(marker, gradient).cast(VIPS_FORMAT_UCHAR);
  rgb = rgb.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  // B_W leaves one band, or two once alpha is added, which is why writeAs flattens 2-band as well
  // as 4-band images.
  if (traits.grey) rgb = rgb.colourspace(VIPS_INTERPRETATION_B_W);
  if (traits.alpha) {
    // The last width/8 columns, at least one, become transparent: for width 64 that is x >= 56.
    VImage transparent = x >= width - std::max(width / 8, 1);
    rgb = rgb.bandjoin(transparent.ifthenelse(0, 255).cast(VIPS_FORMAT_UCHAR));
  }
  return rgb;
}

// The stored pixels of a photo whose given orientation turns them into `upright`.
VImage storedFromUpright(const VImage& upright, std::optional<int> orientation) {
  // Each case applies the inverse of the turn the orientation tells a viewer to make, so applying
  // the orientation to the result gives back `upright`. Orientation 6 asks for a 90° clockwise
  // turn, so the pixels are stored turned 270°. Codes outside 2–8 store the image as is.
  switch (orientation.value_or(1)) {
    case 2:
      return upright.flip(VIPS_DIRECTION_HORIZONTAL);
    case 3:
      return upright.rot(VIPS_ANGLE_D180);
    case 4:
      return upright.flip(VIPS_DIRECTION_VERTICAL);
    case 5:
      return upright.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    case 6:
      return upright.rot(VIPS_ANGLE_D270);
    case 7:
      return upright.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
    case 8:
      return upright.rot(VIPS_ANGLE_D90);
    default:
      return upright;
  }
}

// The upright size is swapped for 5–8 so that the stored result is traits.width×traits.height. For
// 64×48 with orientation 6, the content is drawn 48×64 and rot(270) stores it 64×48.
VImage storedImage(const PhotoTraits& traits) {
  const int uprightWidth = swapsSides(traits.orientation) ? traits.height : traits.width;
  const int uprightHeight = swapsSides(traits.orientation) ? traits.width : traits.height;
  // Materialised, so that later steps and writers see a plain image with no metadata.
  return storedFromUpright(uprightContent(uprightWidth, uprightHeight, traits), traits.orientation)
      .copy_memory();
}

// ×257 maps 0–255 exactly onto 0–65535 (255×257 = 65535). The interpretation is set so savers
// write 16-bit colour or grey; two-band grey+alpha gets GREY16.
VImage toSixteenBit(const VImage& image) {
  const auto interpretation =
      image.bands() >= 3 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_GREY16;
  return (image * 257)
      .cast(VIPS_FORMAT_USHORT)
      .copy(VImage::option()->set("interpretation", interpretation));
}

// Rounds value×denominator to a whole numerator: 20.28 with denominator 100 gives "2028/100".
std::string rational(double value, int denominator) {
  return std::to_string(std::llround(value * denominator)) + "/" + std::to_string(denominator);
}

// Degrees, minutes and seconds as EXIF writes a GPS coordinate.
std::string gpsCoordinate(double degrees) {
  // The sign is dropped here; fillExif writes the hemisphere into the Ref tags. Latitude 38.7223
  // gives 38, floor(43.338) = 43, and 0.338×60 = 20.28 seconds, which becomes "38/1 43/1
  // 2028/100".
  degrees = std::fabs(degrees);
  const double whole = std::floor(degrees);
  const double minutes = std::floor((degrees - whole) * 60.0);
  const double seconds = ((degrees - whole) * 60.0 - minutes) * 60.0;
  return rational(whole, 1) + " " + rational(minutes, 1) + " " + rational(seconds, 100);
}

// Orientation is written whenever it is set; the rest only with camera metadata. Traits with
// neither leave `exif` empty, which exifBlob relies on.
void fillExif(Exiv2::ExifData& exif, const PhotoTraits& traits) {
  if (traits.orientation) exif["Exif.Image.Orientation"] = std::uint16_t(*traits.orientation);
  if (!traits.camera) return;
  const CameraMetadata& camera = *traits.camera;
  exif["Exif.Image.Make"] = camera.make;
  exif["Exif.Image.Model"] = camera.model;
  exif["Exif.Photo.DateTimeOriginal"] = camera.dateTimeOriginal;
  exif["Exif.Photo.PixelXDimension"] = std::uint32_t(traits.width);
  exif["Exif.Photo.PixelYDimension"] = std::uint32_t(traits.height);
  // GPSVersionID holds four unsigned bytes read from a space-separated list, so it is built as a
  // typed value and added rather than assigned from a string.
  Exiv2::DataValue version(Exiv2::unsignedByte);
  version.read("2 3 0 0");
  exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID"), &version);
  // The default longitude of -9.1393 yields "W" here and 9° in the coordinate.
  exif["Exif.GPSInfo.GPSLatitudeRef"] = camera.latitude >= 0 ? "N" : "S";
  Exiv2::URationalValue latitude;
  latitude.read(gpsCoordinate(camera.latitude));
  exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"), &latitude);
  exif["Exif.GPSInfo.GPSLongitudeRef"] = camera.longitude >= 0 ? "E" : "W";
  Exiv2::URationalValue longitude;
  longitude.read(gpsCoordinate(camera.longitude));
  exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLongitude"), &longitude);
}

// Orientation and camera metadata written into a finished file, as cameras and editors do.
void addMetadata(const std::filesystem::path& file, const PhotoTraits& traits) {
  // With nothing to add, the file is not opened at all.
  if (!traits.orientation && !traits.camera) return;
  try {
    auto image = Exiv2::ImageFactory::open(file.string());
    // Reading first means writeMetadata writes any existing entries together with the new keys
    // instead of only the new ones.
    image->readMetadata();
    fillExif(image->exifData(), traits);
    if (traits.camera) {
      image->iptcData()["Iptc.Application2.City"] = traits.camera->iptcCity;
      image->xmpData()["Xmp.photoshop.City"] = traits.camera->xmpCity;
    }
    image->writeMetadata();
  } catch (const Exiv2::AnyError& error) {
    throw std::runtime_error("cannot add metadata to " + file.string() + ": " + error.what());
  }
}

// Encodes the EXIF as a little-endian TIFF block. With neither orientation nor camera the blob
// stays empty, and callers take that as no EXIF.
Exiv2::Blob exifBlob(const PhotoTraits& traits) {
  Exiv2::ExifData exif;
  fillExif(exif, traits);
  Exiv2::Blob blob;
  if (!exif.empty()) Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
  return blob;
}

VImage withEmbeddedMetadata(VImage image, const PhotoTraits& traits) {
  // VImage copies share one underlying image; copy() gives a new header so the metadata set below
  // does not reach the caller's image.
  image = image.copy();
  const Exiv2::Blob tiff = exifBlob(traits);
  if (!tiff.empty()) {
    // The EXIF blob libvips attaches begins with the "Exif\0\0" prefix JPEG uses, so the prefix
    // goes before the TIFF bytes.
    std::vector<std::uint8_t> exif{'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    vips_image_set_blob_copy(image.get_image(), VIPS_META_EXIF_NAME, exif.data(), exif.size());
  }
  // Set beside the EXIF block so that libvips' own orientation field and the EXIF agree.
  if (traits.orientation) image.set(VIPS_META_ORIENTATION, *traits.orientation);
  if (traits.camera) {
    Exiv2::XmpData xmpData;
    xmpData["Xmp.photoshop.City"] = traits.camera->xmpCity;
    std::string packet;
    Exiv2::XmpParser::encode(packet, xmpData);
    vips_image_set_blob_copy(image.get_image(), VIPS_META_XMP_NAME, packet.data(), packet.size());
  }
  return image;
}

// Any code other than heif_error_Ok throws with `what` as a prefix. The first failing libheif step
// therefore ends the write, while the unique_ptrs free what was allocated so far.
void check(const heif_error& error, const std::string& what) {
  if (error.code != heif_error_Ok) throw std::runtime_error(what + ": " + error.message);
}

void writeHeif(const std::filesystem::path& file, const PhotoTraits& traits, bool av1) {
  // The image below is created as interleaved 8-bit RGB or RGBA, so grey and sixteenBit are
  // cleared; alpha is kept and gives 4 bands.
  PhotoTraits colour = traits;
  colour.grey = false;
  colour.sixteenBit = false;
  VImage stored = storedImage(colour);
  const int bands = stored.bands();
  std::size_t size = 0;
  // The buffer holds the stored pixels row after row with `bands` bytes per pixel; it must go back
  // through g_free, which ownPixels does on every exit.
  auto* pixels = static_cast<std::uint8_t*>(stored.write_to_memory(&size));
  std::unique_ptr<void, decltype(&g_free)> ownPixels(pixels, g_free);

  std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                      heif_context_free);
  heif_encoder* encoderHandle = nullptr;
  check(heif_context_get_encoder_for_format(
            context.get(), av1 ? heif_compression_AV1 : heif_compression_HEVC, &encoderHandle),
        "no HEIF encoder");
  std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(encoderHandle,
                                                                         heif_encoder_release);
  heif_encoder_set_lossy_quality(encoder.get(), traits.quality);

  heif_image* imageHandle = nullptr;
  // traits.width and height are the stored size, because storedImage swaps the upright size before
  // turning.
  check(heif_image_create(traits.width, traits.height, heif_colorspace_RGB,
                          bands == 4 ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          &imageHandle),
        "cannot create a HEIF image");
  std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageHandle, heif_image_release);
  check(heif_image_add_plane(image.get(), heif_channel_interleaved, traits.width, traits.height, 8),
        "cannot add a HEIF plane");
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  // Rows are copied one at a time because the plane's stride may be larger than width×bands. A
  // 64-pixel RGB source row is 192 bytes, packed back to back.
  for (int row = 0; row < traits.height; ++row) {
    std::memcpy(plane + std::size_t(row) * stride, pixels + std::size_t(row) * traits.width * bands,
                std::size_t(traits.width) * bands);
  }

  std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  options->macOS_compatibility_workaround = traits.heifGrid;
  // The cast relies on heif_orientation using EXIF's 1–8 numbering. With exifOnly, no transform is
  // written and only the EXIF block added below states the orientation.
  if (traits.heifRotation == HeifRotation::containerAndExif && traits.orientation) {
    options->image_orientation = static_cast<heif_orientation>(*traits.orientation);
  }
  heif_image_handle* handle = nullptr;
  check(
      heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &handle),
      "cannot encode HEIF");
  std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> ownHandle(
      handle, heif_image_handle_release);

  // The EXIF carries the orientation in both rotation modes.
  const Exiv2::Blob exif = exifBlob(traits);
  if (!exif.empty()) {
    check(heif_context_add_exif_metadata(context.get(), handle, exif.data(), int(exif.size())),
          "cannot add EXIF to HEIF");
  }
  if (traits.camera) {
    Exiv2::XmpData xmpData;
    xmpData["Xmp.photoshop.City"] = traits.camera->xmpCity;
    std::string packet;
    Exiv2::XmpParser::encode(packet, xmpData);
    check(heif_context_add_XMP_metadata(context.get(), handle, packet.data(), int(packet.size())),
          "cannot add XMP to HEIF");
  }
  // Nothing reaches disk before this call, so an earlier failure leaves no file behind.
  check(heif_context_write_to_file(context.get(), file.c_str()), "cannot write HEIF");
}

// A minimal DNG writer: one IFD with linear RGB strips and an EXIF IFD with the capture date.
class TiffWriter final {
 public:
  // Each entry keeps its TIFF type code, its count in values rather than bytes, and its value as
  // little-endian bytes. layout sorts the entries, so the order of calls does not matter.
  void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
             std::vector<std::uint8_t> value) {
    m_entries.push_back({tag, type, count, std::move(value)});
  }
  void shorts(std::uint16_t tag, std::vector<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (auto v : values) append(bytes, v);
    entry(tag, 3, std::uint32_t(values.size()), bytes);
  }
  void longs(std::uint16_t tag, std::vector<std::uint32_t> values) {
    std::vector<std::uint8_t> bytes;
    for (auto v : values) append(bytes, v);
    entry(tag, 4, std::uint32_t(values.size()), bytes);
  }
  // The count includes the closing NUL: "NX-1" counts 5, which no longer fits in four bytes and
  // goes out of line.
  void ascii(std::uint16_t tag, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    entry(tag, 2, std::uint32_t(bytes.size()), bytes);
  }
  void bytes(std::uint16_t tag, std::vector<std::uint8_t> values) {
    const auto count = std::uint32_t(values.size());
    entry(tag, 1, count, std::move(values));
  }
  // Every value gets a denominator of 10000. The numerator passes through int32 so negative values
  // survive for the signed type 10: -1.5372 becomes -15372/10000.
  void rationals(std::uint16_t tag, std::uint16_t type, const std::vector<double>& values) {
    std::vector<std::uint8_t> bytes;
    for (double v : values) {
      append(bytes, std::uint32_t(std::int32_t(std::lround(v * 10000))));
      append(bytes, std::uint32_t(10000));
    }
    entry(tag, type, std::uint32_t(values.size()), bytes);
  }

  // Lays the IFD out at `offset`; its out-of-line values follow it. Returns the bytes.
  std::vector<std::uint8_t> layout(std::uint32_t offset) {
    // TIFF readers expect the tags of an IFD in ascending order.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    std::vector<std::uint8_t> ifd;
    std::vector<std::uint8_t> values;
    // The values follow the 2-byte count, 12 bytes per entry and the 4-byte next-IFD offset. An
    // IFD of one entry at offset 8 puts its values at 8+2+12+4 = 26.
    const std::uint32_t valuesStart = offset + 2 + 12 * std::uint32_t(m_entries.size()) + 4;
    append(ifd, std::uint16_t(m_entries.size()));
    for (const Entry& e : m_entries) {
      append(ifd, e.tag);
      append(ifd, e.type);
      append(ifd, e.count);
      // Values of up to four bytes sit in the entry itself, left-aligned and zero-padded; longer
      // ones get an offset into the value area.
      if (e.value.size() <= 4) {
        std::vector<std::uint8_t> inline4 = e.value;
        inline4.resize(4, 0);
        ifd.insert(ifd.end(), inline4.begin(), inline4.end());
      } else {
        append(ifd, std::uint32_t(valuesStart + values.size()));
        values.insert(values.end(), e.value.begin(), e.value.end());
        // Pads to keep each out-of-line value at an even offset, provided `offset` is even.
        if (values.size() % 2) values.push_back(0);
      }
    }
    // A next-IFD offset of 0 ends the chain.
    append(ifd, std::uint32_t(0));
    ifd.insert(ifd.end(), values.begin(), values.end());
    return ifd;
  }

  template <class T>
  static void append(std::vector<std::uint8_t>& bytes, T value) {
    // Lowest byte first, matching the "II" byte order of the header.
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
  }

 private:
  struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;
  };
  std::vector<Entry> m_entries;
};

}  // namespace

// A pure marker rgb(255, 0, 0) passes with wide margins; the gradient's red of about 20 falls far
// short.
bool isMarker(Rgb colour) { return colour.r > 150 && colour.g < 100 && colour.b < 100; }

void writeDng(const std::filesystem::path& file, const PhotoTraits& traits) {
  initialiseLibraries();
  PhotoTraits colour = traits;
  colour.grey = false;
  // The file holds exactly three 16-bit samples per pixel, as BitsPerSample and SamplesPerPixel
  // state, so grey and alpha are cleared.
  colour.alpha = false;
  // Linear light, as a sensor records it.
  VImage linear = (storedImage(colour).cast(VIPS_FORMAT_FLOAT) / 255.0).pow(2.2) * 65535.0;
  std::size_t size = 0;
  auto* samples = static_cast<float*>(linear.write_to_memory(&size));
  std::vector<std::uint8_t> data;
  data.reserve(size / 2);
  // size is in bytes, so size/sizeof(float) is the sample count; each 4-byte float becomes a
  // clamped, truncated 2-byte sample, hence the reserve of size/2.
  for (std::size_t i = 0; i < size / sizeof(float); ++i) {
    TiffWriter::append(data, std::uint16_t(std::clamp(samples[i], 0.0f, 65535.0f)));
  }
  g_free(samples);

  // Without camera metadata the defaults are still written, so the file still has a make, model
  // and capture date.
  const CameraMetadata camera = traits.camera.value_or(CameraMetadata{});
  // The EXIF IFD goes right after the header, the main IFD after it, the pixels last.
  TiffWriter exifIfd;
  exifIfd.ascii(36867, camera.dateTimeOriginal);  // DateTimeOriginal
  // Laid out at offset 8, right after the header. Its byte count fixes mainOffset: one entry with
  // a 20-byte date gives 2+12+4+20 = 38, so mainOffset is 46.
  const std::vector<std::uint8_t> exifBytes = exifIfd.layout(8);
  const auto mainOffset = std::uint32_t(8 + exifBytes.size());

  TiffWriter ifd;
  ifd.longs(254, {0});                             // NewSubfileType: the main image
  ifd.longs(256, {std::uint32_t(traits.width)});   // ImageWidth
  ifd.longs(257, {std::uint32_t(traits.height)});  // ImageLength
  ifd.shorts(258, {16, 16, 16});                   // BitsPerSample
  ifd.shorts(259, {1});                            // Compression: none
  ifd.shorts(262, {34892});                        // PhotometricInterpretation: LinearRaw
  ifd.ascii(271, camera.make);                     // Make
  ifd.ascii(272, camera.model);                    // Model
  ifd.longs(273, {0});                             // StripOffsets, fixed below
  if (traits.orientation) ifd.shorts(274, {std::uint16_t(*traits.orientation)});
  ifd.shorts(277, {3});                                // SamplesPerPixel
  ifd.longs(278, {std::uint32_t(traits.height)});      // RowsPerStrip
  ifd.longs(279, {std::uint32_t(data.size())});        // StripByteCounts
  ifd.shorts(284, {1});                                // PlanarConfiguration: chunky
  // 8 is where exifIfd was laid out above.
  ifd.longs(34665, {8});                               // ExifIFD
  ifd.bytes(50706, {1, 4, 0, 0});                      // DNGVersion
  ifd.bytes(50707, {1, 1, 0, 0});                      // DNGBackwardVersion
  ifd.ascii(50708, camera.make + " " + camera.model);  // UniqueCameraModel
  ifd.longs(50717, {65535, 65535, 65535});             // WhiteLevel
  // ColorMatrix1 maps XYZ to the camera's space; this one makes the camera linear sRGB.
  ifd.rationals(50721, 10,
                {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570});
  ifd.rationals(50728, 5, {1.0, 1.0, 1.0});  // AsShotNeutral
  ifd.shorts(50778, {21});                   // CalibrationIlluminant1: D65
  std::vector<std::uint8_t> mainBytes = ifd.layout(mainOffset);
  const auto dataOffset = std::uint32_t(mainOffset + mainBytes.size());
  // The pixels' offset is known only now: patch StripOffsets' inline value.
  std::size_t position = 2;
  while (std::uint16_t(mainBytes[position] | (mainBytes[position + 1] << 8)) != 273) position += 12;
  // The loop above steps over 12-byte entries from just past the count until it finds tag 273.
  // Bytes 8–11 of that entry hold its single inline LONG, so rewriting them changes no size or
  // offset.
  for (int i = 0; i < 4; ++i) mainBytes[position + 8 + i] = std::uint8_t(dataOffset >> (8 * i));

  // "II" and 42 mark a little-endian TIFF, followed by the offset of the first IFD, the main one.
  // The EXIF IFD between them is reached only through tag 34665.
  std::vector<std::uint8_t> out{'I', 'I', 42, 0};
  TiffWriter::append(out, mainOffset);
  out.insert(out.end(), exifBytes.begin(), exifBytes.end());
  out.insert(out.end(), mainBytes.begin(), mainBytes.end());
  out.insert(out.end(), data.begin(), data.end());
  std::ofstream stream(file, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // The stream check catches a failure to open as well as a failed write.
  if (!stream) throw std::runtime_error("cannot write " + file.string());
}

namespace {

// The kind comes in separately so that writeJpeg can force JPEG whatever the file is called. DNG
// and HEIF build their own pixels, so they branch off before storedImage. They are still inside
// the try, so a libvips error there also names the file.
void writeAs(const std::filesystem::path& file, const std::string& ext, const PhotoTraits& traits) {
  initialiseLibraries();
  static const std::set<std::string> jpeg{"jpg", "jpeg", "jpe", "jfif"};
  try {
    if (ext == "dng") return writeDng(file, traits);
    if (ext == "heic" || ext == "heif" || ext == "hif") return writeHeif(file, traits, false);
    if (ext == "avif") return writeHeif(file, traits, true);

    VImage image = storedImage(traits);
    const std::string target = file.string();
    if (jpeg.contains(ext)) {
      // JPEG holds no alpha, so 2- and 4-band images are flattened onto the default black
      // background.
      if (image.bands() == 2 || image.bands() == 4) image = image.flatten();
      // Saved stripped; any orientation and camera tags come from addMetadata afterwards.
      image.jpegsave(target.c_str(),
                     VImage::option()->set("Q", traits.quality)->set("strip", true));
    } else if (ext == "png") {
      if (traits.sixteenBit) image = toSixteenBit(image);
      // Exiv2 would write PNG metadata as text chunks that image libraries ignore; eXIf and
      // the XMP chunk are what they read.
      image = withEmbeddedMetadata(image, traits);
      image.pngsave(target.c_str());
    } else if (ext == "tif" || ext == "tiff") {
      if (traits.sixteenBit) image = toSixteenBit(image);
      image.tiffsave(target.c_str(), VImage::option()->set("strip", true));
    } else if (ext == "webp") {
      image.webpsave(target.c_str(),
                     VImage::option()->set("Q", traits.quality)->set("strip", true));
    } else if (ext == "bmp") {
      // BMP goes through libvips' ImageMagick saver.
      image.magicksave(target.c_str(), VImage::option()->set("format", "BMP")->set("strip", true));
    } else if (ext == "ppm" || ext == "pnm" || ext == "pgm") {
      // PGM is converted to one grey band first; ppm and pnm keep colour.
      if (ext == "pgm") image = image.colourspace(VIPS_INTERPRETATION_B_W);
      if (image.bands() == 2 || image.bands() == 4) image = image.flatten();
      if (traits.sixteenBit) image = toSixteenBit(image);
      image.ppmsave(target.c_str(), VImage::option()->set("strip", true));
    } else if (ext == "pfm") {
      // The float image with a 2.2 power is what pixelOf later relabels as scRGB to get back to
      // sRGB.
      if (image.bands() == 2 || image.bands() == 4) image = image.flatten();
      // PFM holds linear light.
      (image.cast(VIPS_FORMAT_FLOAT) / 255.0)
          .pow(2.2)
          .ppmsave(target.c_str(), VImage::option()->set("strip", true));
    } else if (ext == "jxl") {
      image.jxlsave(target.c_str(), VImage::option()->set("Q", traits.quality));
    } else if (ext == "gif") {
      image.gifsave(target.c_str(), VImage::option()->set("strip", true));
    } else {
      throw std::runtime_error("no fixture writer for ." + ext);
    }
  } catch (const vips::VError& error) {
    throw std::runtime_error("cannot write " + file.string() + ": " + error.what());
  }
  // Only the formats saved stripped above are tagged through Exiv2. PNG got its metadata embedded
  // before saving, and the other formats carry no camera metadata from this function.
  static const std::set<std::string> taggable{"jpg", "jpeg", "jpe", "jfif", "tif", "tiff", "webp"};
  if (taggable.contains(ext)) addMetadata(file, traits);
}

}  // namespace

void writePhoto(const std::filesystem::path& file, const PhotoTraits& traits) {
  writeAs(file, lowerExtension(file), traits);
}

std::string tinyPhoto(std::size_t bytes) {
  // The header is 3 bytes and the rest 11, so 14 is the minimum. tinyPhoto(16) puts two spaces
  // after "P6\n", which PPM accepts as separator white space.
  const std::string header = "P6\n", rest = "1 1\n255\n\x80\x80\x80";
  if (bytes < header.size() + rest.size()) throw std::runtime_error("a photo takes 14 bytes");
  return header + std::string(bytes - header.size() - rest.size(), ' ') + rest;
}

void writeJpeg(const std::filesystem::path& file, const PhotoTraits& traits) {
  writeAs(file, "jpg", traits);
}

namespace {

// A file source is tried first. If that fails for any reason, the file name is tried, and only
// that second error is reported.
VImage open(const std::filesystem::path& file) {
  initialiseLibraries();
  try {
    return VImage::new_from_source(vips::VSource::new_from_file(file.c_str()), "");
  } catch (const vips::VError&) {
    // Loaders without a source variant (BMP through ImageMagick) need the file name.
  }
  try {
    return VImage::new_from_file(file.c_str());
  } catch (const vips::VError& error) {
    throw std::runtime_error("cannot read " + file.string() + ": " + error.what());
  }
}

// After the conversions every image is 8-bit sRGB; only the first three values are read, so alpha
// is dropped. A single-band result is repeated as grey.
Rgb pixelOf(VImage image, int x, int y) {
  try {
    if (image.format() == VIPS_FORMAT_FLOAT && image.bands() == 3) {
      // libvips labels PFM as sRGB although it holds linear light.
      image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    }
    if (image.interpretation() != VIPS_INTERPRETATION_sRGB) {
      image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    // Anything not yet 8-bit is cast, so values compare on the 0–255 scale of kMarker.
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    const std::vector<double> point = image.getpoint(x, y);
    if (point.size() < 3) return Rgb{int(point.at(0)), int(point.at(0)), int(point.at(0))};
    return Rgb{int(point[0]), int(point[1]), int(point[2])};
  } catch (const vips::VError& error) {
    throw std::runtime_error(std::string("cannot read a pixel: ") + error.what());
  }
}

}  // namespace

PixelSize pixelSize(const std::filesystem::path& file) {
  VImage image = open(file);
  return PixelSize{image.width(), image.height()};
}

Rgb storedPixel(const std::filesystem::path& file, int x, int y) {
  return pixelOf(open(file), x, y);
}

Rgb uprightPixel(const std::filesystem::path& file, int x, int y) {
  try {
    // autorot turns the pixels by the orientation libvips read from the file, so (x, y) are
    // upright coordinates.
    return pixelOf(open(file).autorot(), x, y);
  } catch (const vips::VError& error) {
    throw std::runtime_error("cannot turn " + file.string() + ": " + error.what());
  }
}

std::optional<std::string> metadataValue(const std::filesystem::path& file,
                                         const std::string& key) {
  initialiseLibraries();
  try {
    // A kind Exiv2 does not know is told apart from a missing file: the first gives none, the
    // second throws.
    if (Exiv2::ImageFactory::getType(file.string()) == Exiv2::ImageType::none) {
      if (!std::filesystem::exists(file)) throw std::runtime_error("no file " + file.string());
      return std::nullopt;  // a kind without metadata, such as PPM
    }
    auto image = Exiv2::ImageFactory::open(file.string());
    image->readMetadata();
    // A key with any other prefix finds nothing and gives none.
    if (key.starts_with("Exif.")) {
      auto it = image->exifData().findKey(Exiv2::ExifKey(key));
      if (it != image->exifData().end()) return it->toString();
    } else if (key.starts_with("Iptc.")) {
      auto it = image->iptcData().findKey(Exiv2::IptcKey(key));
      if (it != image->iptcData().end()) return it->toString();
    } else if (key.starts_with("Xmp.")) {
      auto it = image->xmpData().findKey(Exiv2::XmpKey(key));
      if (it != image->xmpData().end()) return it->toString();
    }
    return std::nullopt;
  } catch (const Exiv2::AnyError& error) {
    throw std::runtime_error("cannot read metadata of " + file.string() + ": " + error.what());
  }
}

std::optional<int> exifOrientation(const std::filesystem::path& file) {
  auto value = metadataValue(file, "Exif.Image.Orientation");
  if (!value) return std::nullopt;
  // Exiv2 gives the orientation as decimal text, which stoi turns back into a number.
  return std::stoi(*value);
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "rgb(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

std::ostream& operator<<(std::ostream& out, const PixelSize& size) {
  // The multiplication sign makes sizes print as 64×48 in assertion messages.
  return out << size.width << "×" << size.height;
}

}  // namespace fixtures
