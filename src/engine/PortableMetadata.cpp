/*
 * Trims EXIF so it can be carried into another file. It decodes a raw EXIF block and keeps the
 * Image, Photo, GPSInfo, Iop and maker groups, less the Image tags that describe how the source
 * stored its pixels. It can also drop maker notes, mark the picture upright and update the
 * recorded pixel dimensions.
 */
#include "PortableMetadata.h"

#include <cstring>
#include <set>
#include <string>

namespace JXLConverter::detail {
namespace {

bool isLayoutTag(std::uint16_t tag) {
  // These tags describe the source's own storage: strips, tiles, sample formats and embedded
  // thumbnail offsets. Copied onto another file, they would describe a layout that file does not
  // have.
  static const std::set<std::uint16_t> layout{
      0x00fe, 0x00ff,                  // NewSubfileType, SubfileType
      0x0100, 0x0101, 0x0102, 0x0103,  // ImageWidth, ImageLength, BitsPerSample, Compression
      0x0106, 0x0111, 0x0115, 0x0116,  // Photometric, StripOffsets, SamplesPerPixel, RowsPerStrip
      0x0117, 0x011c, 0x0140, 0x0142,  // StripByteCounts, PlanarConfiguration, ColorMap, TileWidth
      0x0143, 0x0144, 0x0145, 0x014a,  // TileLength, TileOffsets, TileByteCounts, SubIFDs
      0x0152, 0x0153, 0x0201, 0x0202,  // ExtraSamples, SampleFormat, JPEGInterchangeFormat(Length)
      0x828d, 0x828e, 0x9217, 0xa217,  // CFA pattern and sensing tags of raw files
  };
  // DNG's own tags (0xc612 DNGVersion to 0xc7ff) describe raw sensor data and private blocks.
  return layout.contains(tag) || (tag >= 0xc612 && tag <= 0xc7ff);
}

bool isPortableGroup(const std::string& group) {
  return group == "Image" || group == "Photo" || group == "GPSInfo" || group == "Iop" ||
         Exiv2::ExifTags::isMakerGroup(group);
}

}  // namespace

Exiv2::ExifData decodeExifBlock(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const Exiv2::byte*>(data);
  // A block may start with the "Exif\0\0" header that JPEG uses. Skipping it hands the parser the
  // TIFF header. A block of exactly six bytes is passed whole.
  if (size > 6 && std::memcmp(bytes, "Exif\0\0", 6) == 0) {
    bytes += 6;
    size -= 6;
  }
  Exiv2::ExifData exif;
  Exiv2::ExifParser::decode(exif, bytes, size);
  return exif;
}

void keepPortableTags(Exiv2::ExifData& exif) {
  for (auto it = exif.begin(); it != exif.end();) {
    // Layout tag numbers are dropped only from the Image group, since the same numbers in another
    // group are other tags.
    const bool drop =
        !isPortableGroup(it->groupName()) || (it->groupName() == "Image" && isLayoutTag(it->tag()));
    it = drop ? exif.erase(it) : std::next(it);
  }
}

void dropMakerNote(Exiv2::ExifData& exif) {
  for (auto it = exif.begin(); it != exif.end();) {
    // Removes the maker groups and also the MakerNote tag itself, which lives in the Photo group.
    const bool drop = Exiv2::ExifTags::isMakerGroup(it->groupName()) ||
                      it->key() == "Exif.Photo.MakerNote" || it->groupName() == "MakerNote";
    it = drop ? exif.erase(it) : std::next(it);
  }
}

void markUpright(Exiv2::ExifData& exif, Exiv2::XmpData& xmp) {
  exif["Exif.Image.Orientation"] = std::uint16_t(1);
  // The EXIF orientation is always set, and created when absent. The XMP one is changed only where
  // it already exists.
  auto tiff = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
  if (tiff != xmp.end()) tiff->setValue("1");
}

void setPixelDimensions(Exiv2::ExifData& exif, int width, int height) {
  auto x = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
  // Only dimensions the metadata already records are updated. None are added.
  if (x != exif.end()) *x = std::uint32_t(width);
  auto y = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
  if (y != exif.end()) *y = std::uint32_t(height);
}

}  // namespace JXLConverter::detail
