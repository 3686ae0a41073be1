#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <string>

#include "ColourProfiles.h"
#include "HeaderFacts.h"
#include "ImageLibraries.h"
#include "MemoryModel.h"
#include "PortableMetadata.h"
#include "RawDecoder.h"

namespace JXLConverter {

using detail::initialiseImageLibraries;
using detail::isCameraRaw;
using detail::openImage;
using detail::toSRGB;
using vips::VImage;

namespace {

std::optional<int> validOrientation(int value) {
  if (value < 1 || value > 8) return std::nullopt;
  return value;
}

std::optional<int> orientationOf(const VImage& image) {
  if (!image.get_typeof(VIPS_META_ORIENTATION)) return std::nullopt;
  return validOrientation(image.get_int(VIPS_META_ORIENTATION));
}

bool isHeif(const VImage& image) {
  if (!image.get_typeof(VIPS_META_LOADER)) return false;
  return std::strncmp(image.get_string(VIPS_META_LOADER), "heifload", 8) == 0;
}

// The orientation stated inside the photo's EXIF block itself.
std::optional<int> exifBlockOrientation(const VImage& image) {
  if (!image.get_typeof(VIPS_META_EXIF_NAME)) return std::nullopt;
  std::size_t size = 0;
  const void* data = image.get_blob(VIPS_META_EXIF_NAME, &size);
  const Exiv2::ExifData exif = detail::decodeExifBlock(data, size);
  const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  if (tag == exif.end()) return std::nullopt;
  return validOrientation(int(tag->toLong()));
}

// libheif applies a HEIF file's own transform boxes while decoding, and libvips then drops the
// orientation it read, yet the file's EXIF block still states the orientation the camera
// recorded. That tag no longer describes the decoded pixels.
bool heifExifStatesTurn(const VImage& image) {
  if (!isHeif(image)) return false;
  try {
    return exifBlockOrientation(image).value_or(1) != 1;
  } catch (const Exiv2::AnyError&) {
    return false;
  }
}

// A HEIF or AVIF photo may state its colour space by its primaries and transfer curve (phones
// write Display P3 so) instead of carrying a profile, which libvips does not read: the PNG then
// needs a profile of that space, or the encoder takes its values for sRGB. (The profile is of
// an RGB space: a grey photo goes without.)
std::optional<std::string> statedSpaceProfileOf(const VImage& image,
                                                const std::filesystem::path& source) {
  if (!isHeif(image) || image.bands() < 3 || image.get_typeof(VIPS_META_ICC_NAME)) {
    return std::nullopt;
  }
  return statedSpaceProfile(source);
}

// Fits the longer side within `limit`, never enlarging.
VImage bounded(const VImage& image, int limit) {
  if (limit <= 0 || std::max(image.width(), image.height()) <= limit) return image;
  return image.thumbnail_image(limit,
                               VImage::option()->set("height", limit)->set("size", VIPS_SIZE_DOWN));
}

Bitmap toBitmap(VImage image) {
  image = toSRGB(image, false);
  if (image.bands() == 3) image = image.bandjoin_const({255.0});
  if (image.bands() > 4) image = image.extract_band(0, VImage::option()->set("n", 4));
  std::size_t size = 0;
  void* pixels = image.write_to_memory(&size);
  Bitmap bitmap{image.width(), image.height(), {}};
  bitmap.rgba.assign(static_cast<std::uint8_t*>(pixels), static_cast<std::uint8_t*>(pixels) + size);
  g_free(pixels);
  return bitmap;
}

// The largest shrink on load (1, 2, 4 or 8) that leaves the longer side at `limit` or more.
int shrinkOnLoad(int longest, int limit) {
  int shrink = 1;
  while (shrink < 8 && longest / (shrink * 2) >= limit) shrink *= 2;
  return shrink;
}

std::optional<VImage> decodeWithLibvips(const std::filesystem::path& file, int maxPixels,
                                        const ImageProperties& properties) {
  // JPEG and WebP decode straight to the largest fraction of their size that still covers the
  // bound. libvips' own thumbnail leaves a factor of two above the bound to its resize, which
  // decodes a camera's photo whole for a backdrop of half its size: four times the work.
  if (maxPixels > 0 && (properties.kind == PhotoKind::jpeg || properties.kind == PhotoKind::webp)) {
    const int shrink = shrinkOnLoad(std::max(properties.width, properties.height), maxPixels);
    if (shrink > 1) {
      if (auto shrunk = openImage(file, /*strict=*/false, shrink)) {
        return bounded(shrunk->autorot(), maxPixels);
      }
    }
  }
  if (maxPixels > 0 && detail::hasSourceLoader(file)) {
    try {
      // Shrinks while loading where the format allows it (JPEG, WebP, HEIF), and turns the
      // result upright. Only the loaders of photo kinds can answer here.
      return VImage::thumbnail_source(
          vips::VSource::new_from_file(file.c_str()), maxPixels,
          VImage::option()->set("height", maxPixels)->set("size", VIPS_SIZE_DOWN));
    } catch (const vips::VError&) {
      // Decode it whole below, within the same bound.
    }
  }
  auto image = openImage(file);
  if (!image) return std::nullopt;
  return bounded(image->autorot(), maxPixels);
}

// libvips writes PNG from 8- or 16-bit sRGB or grey; anything else is converted first.
VImage pngReady(const VImage& image) {
  const auto interpretation = image.interpretation();
  const auto format = image.format();
  const bool plain =
      (format == VIPS_FORMAT_UCHAR || format == VIPS_FORMAT_USHORT) &&
      (interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_B_W ||
       interpretation == VIPS_INTERPRETATION_RGB16 || interpretation == VIPS_INTERPRETATION_GREY16);
  return plain ? image : toSRGB(image, true);
}

void attachBlob(VImage& image, const char* name, const void* data, std::size_t size) {
  vips_image_set_blob_copy(image.get_image(), name, data, size);
}

// `iccProfile` describes the image's values where libvips found no profile of its own.
void writePNG(VImage image, const std::filesystem::path& destination,
              const std::optional<std::string>& iccProfile = std::nullopt) {
  if (iccProfile) attachBlob(image, VIPS_META_ICC_NAME, iccProfile->data(), iccProfile->size());
  // An intermediate file read once by the encoder: fast compression beats small size.
  pngReady(image).pngsave(destination.c_str(), VImage::option()->set("compression", 1));
}

// Metadata that libvips does not hand over as blocks (camera raw files, TIFF, which keep EXIF
// as tags of the file itself), read with Exiv2 and attached for the PNG. `upright` when the
// pixels were turned upright.
void attachFileMetadata(VImage& image, const std::filesystem::path& source, bool upright) {
  const bool hasExif = image.get_typeof(VIPS_META_EXIF_NAME);
  const bool hasXmp = image.get_typeof(VIPS_META_XMP_NAME);
  if (hasExif && hasXmp) return;
  auto file = Exiv2::ImageFactory::open(source.string());
  file->readMetadata();
  Exiv2::ExifData exif = file->exifData();
  Exiv2::XmpData xmp = file->xmpData();
  detail::keepPortableTags(exif);
  detail::dropMakerNote(exif);  // it describes the source's data, and can be large
  if (upright) detail::markUpright(exif, xmp);
  detail::setPixelDimensions(exif, image.width(), image.height());
  Exiv2::Blob tiff;
  if (!hasExif && !exif.empty()) Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, exif);
  if (!tiff.empty()) {
    Exiv2::Blob blob{'E', 'x', 'i', 'f', 0, 0};
    blob.insert(blob.end(), tiff.begin(), tiff.end());
    attachBlob(image, VIPS_META_EXIF_NAME, blob.data(), blob.size());
  }
  std::string packet;
  if (!hasXmp && !xmp.empty() && Exiv2::XmpParser::encode(packet, xmp) == 0 && !packet.empty()) {
    attachBlob(image, VIPS_META_XMP_NAME, packet.data(), packet.size());
  }
}

// Best effort: the pixels matter more than the tags, and the PNG goes without them.
void tryAttachFileMetadata(VImage& image, const std::filesystem::path& source, bool upright) {
  try {
    attachFileMetadata(image, source, upright);
  } catch (const Exiv2::AnyError&) {
  }
}

// Raw pixels are always developed anew and come out upright, so the result says so.
std::optional<bool> rawToPNG(const std::filesystem::path& source,
                             const std::filesystem::path& destination,
                             std::optional<int> maxPixels) {
  auto developed =
      detail::decodeRaw(source, {.maxPixels = maxPixels.value_or(0), .sixteenBit = true});
  if (!developed) return std::nullopt;
  VImage image = bounded(*developed, maxPixels.value_or(0)).copy();
  tryAttachFileMetadata(image, source, true);
  image.set(VIPS_META_ORIENTATION, 1);
  writePNG(image, destination);
  return true;
}

}  // namespace

std::int64_t ImageProperties::pixelsWithin(int limit) const {
  const int longest = std::max(width, height);
  if (limit <= 0 || longest <= limit) return pixels();
  const double scale = double(limit) / longest;
  return std::int64_t(std::ceil(width * scale)) * std::int64_t(std::ceil(height * scale));
}

std::optional<ImageProperties> imageProperties(const std::filesystem::path& file) {
  try {
    initialiseImageLibraries();
    const auto kind = photoKind(file);
    if (!kind) return std::nullopt;
    if (isCameraRaw(file)) {
      if (auto properties = detail::rawProperties(file)) return properties;
    }
    // ImageMagick decodes a BMP whole even to read its size.
    if (*kind == PhotoKind::bmp) {
      const auto size = detail::bmpSize(file);
      if (!size) return std::nullopt;
      // BMP has no orientation: its rows come out upright whichever way they are stored.
      ImageProperties properties{size->width, size->height, 1, PhotoKind::bmp};
      properties.bands = size->bands;
      return properties;
    }
    if (*kind == PhotoKind::jpeg && !detail::jpegDataCanHoldItsPixels(file)) return std::nullopt;
    auto image = openImage(file);
    if (!image) return std::nullopt;
    ImageProperties properties{image->width(), image->height(), orientationOf(*image), *kind};
    properties.bands = image->bands();
    properties.sampleBytes = int(vips_format_sizeof(image->format()));
    if (*kind == PhotoKind::gif && image->get_typeof("n-pages")) {
      properties.frames = std::max(image->get_int("n-pages"), 1);
    } else if (*kind == PhotoKind::png) {
      properties.frames = detail::pngFrames(file);
    }
    return properties;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int longestSide(const std::filesystem::path& file) {
  const auto properties = imageProperties(file);
  return properties ? std::max(properties->width, properties->height) : 0;
}

std::optional<Bitmap> decode(const std::filesystem::path& file, DecodeOptions options) {
  try {
    initialiseImageLibraries();
    const int maxPixels = std::max(options.maxPixels, 0);
    const auto properties = imageProperties(file);
    if (!properties) return std::nullopt;
    const std::int64_t limit = options.memoryLimit > 0 ? options.memoryLimit : usableMemory();
    if (decodeMemory(properties->kind, properties->pixels(), properties->sampleBytes,
                     properties->pixelsWithin(maxPixels), DecodeInto::bitmap) > limit) {
      return std::nullopt;
    }
    if (isCameraRaw(file)) {
      if (auto developed = detail::decodeRaw(file, {.maxPixels = maxPixels})) {
        return toBitmap(bounded(*developed, maxPixels));
      }
    }
    auto image = decodeWithLibvips(file, maxPixels, *properties);
    if (!image) return std::nullopt;
    return toBitmap(*image);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Expected<bool> decodeToPNG(const std::filesystem::path& source,
                           const std::filesystem::path& destination, std::optional<int> maxPixels) {
  try {
    initialiseImageLibraries();
    if (isCameraRaw(source)) {
      if (auto rendered = rawToPNG(source, destination, maxPixels)) return *rendered;
    }
    // A photo that ends early must not become a result with a grey band in place of its
    // missing part.
    auto opened = openImage(source, /*strict=*/true);
    if (!opened) return ConversionError::unreadable();
    VImage image = opened->copy();
    const auto orientation = orientationOf(image);
    const bool rotated = orientation && *orientation != 1;
    const bool exifStatesTurn = heifExifStatesTurn(image);
    const auto statedProfile = statedSpaceProfileOf(image, source);

    if (!rotated && !maxPixels) {
      // Straight copy: the pixels as stored, with every property.
      if (exifStatesTurn) image.set(VIPS_META_ORIENTATION, 1);
      tryAttachFileMetadata(image, source, false);
      writePNG(image, destination, statedProfile);
      return exifStatesTurn;
    }
    const int longest = std::max(image.width(), image.height());
    const int limit = maxPixels && *maxPixels < longest ? *maxPixels : longest;
    // JPEG and WebP decode straight to a fraction of their size when that still covers the
    // limit: a large photo is then never held whole.
    if (const int shrink = shrinkOnLoad(longest, limit); shrink > 1) {
      auto shrunk = openImage(source, /*strict=*/true, shrink);
      if (!shrunk) return ConversionError::unreadable();
      image = shrunk->copy();
    }
    VImage upright = bounded(image.autorot(), limit).copy();
    tryAttachFileMetadata(upright, source, true);
    // libvips rewrites the EXIF block's orientation and pixel dimensions from these on save.
    upright.set(VIPS_META_ORIENTATION, 1);
    writePNG(upright, destination, statedProfile);
    return true;
  } catch (const std::exception&) {
    // A partly written PNG stays for the caller, who removes its whole work folder.
    return ConversionError::unreadable();
  }
}

}  // namespace JXLConverter
