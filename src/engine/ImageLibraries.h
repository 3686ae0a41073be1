// What the engine's image code shares: starting libvips and Exiv2 once per process, and opening
// any photo with libvips whatever its file is called.
#pragma once

#include <filesystem>
#include <optional>
#include <vips/vips8>

namespace JXLConverter::detail {

// Starts libvips (with its operation cache off, so that memory does not grow with every photo)
// and Exiv2's XMP parser. Safe to call from any thread, any number of times.
void initialiseImageLibraries();

// Camera raw files go through LibRaw; the extension decides, as it does for conversions.
bool isCameraRaw(const std::filesystem::path& file);

// Opens a photo lazily (the header is read, the pixels are not). File names are never parsed
// for loader options, so brackets, quotes or a leading dash in a name are just characters.
// None when no loader recognises the file. `strict` makes decoding fail on a file that ends
// before its last pixel, instead of filling the rest in.
std::optional<vips::VImage> openImage(const std::filesystem::path& file, bool strict = false);

// The image in 8-bit (or 16-bit when `keepDepth` and the image has more than 8 bits) sRGB,
// keeping an alpha band if it has one.
vips::VImage toSRGB(vips::VImage image, bool keepDepth);

}  // namespace JXLConverter::detail
