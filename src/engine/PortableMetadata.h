// Shaping a photo's metadata for another file: what describes the photo (camera, capture,
// place, rights, descriptions) travels; what describes the source file's own layout stays.
#pragma once

#include <cstddef>
#include <exiv2/exiv2.hpp>

namespace JXLConverter::detail {

// Parses an EXIF block as libvips hands it over, with or without the "Exif\0\0" marker that
// begins a JPEG's EXIF segment.
Exiv2::ExifData decodeExifBlock(const void* data, std::size_t size);

// Removes the tags that locate or describe the source file's image data (strips, tiles,
// sub-images, embedded thumbnails, raw sensor and DNG private data). Written into another
// file they would point at nothing, or at the wrong bytes.
void keepPortableTags(Exiv2::ExifData& exif);

// Removes the camera maker's private block, for when it does not fit in the target.
void dropMakerNote(Exiv2::ExifData& exif);

// The pixels are upright: EXIF and XMP orientation say 1 where they say anything.
void markUpright(Exiv2::ExifData& exif, Exiv2::XmpData& xmp);

// EXIF's pixel dimensions, where present, state the target's real size.
void setPixelDimensions(Exiv2::ExifData& exif, int width, int height);

}  // namespace JXLConverter::detail
