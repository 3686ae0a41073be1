// Camera raw files through LibRaw; the decoded pixels continue their way in libvips.
#pragma once

#include <filesystem>
#include <optional>
#include <vips/vips8>

#include "Image.h"

namespace JXLConverter::detail {

// The raw image's size as the sensor stores it and the camera's orientation; none when LibRaw
// cannot open the file. Reads the header only.
std::optional<ImageProperties> rawProperties(const std::filesystem::path& file);

struct RawDecodeOptions {
  // When the result's longer side may be at most half the sensor's, LibRaw decodes at half
  // size, which is several times faster. 0 asks for the full size.
  int maxPixels = 0;
  bool sixteenBit = false;
};

// The developed photo, upright, in sRGB (8 or 16 bits, three bands, no metadata attached);
// none when LibRaw cannot decode it.
std::optional<vips::VImage> decodeRaw(const std::filesystem::path& file, RawDecodeOptions options);

}  // namespace JXLConverter::detail
