// What the engine's image code shares: starting libvips and Exiv2 once per process, and opening
// a photo with the one loader its signature calls for, whatever its file is called.
#pragma once

#include <filesystem>
#include <optional>
#include <vips/vips8>

namespace JXLConverter::detail {

// Starts libvips (with its operation cache off, so that memory does not grow with every photo,
// and with every loader of a kind that is not a photo refused) and Exiv2's XMP parser. Safe to
// call from any thread, any number of times.
void initialiseImageLibraries();

// Camera raw files go through LibRaw: a file with a raw format's own signature, or a TIFF file
// with a raw extension (DNG, CR2, NEF and ARW are TIFF inside). Nothing else reaches LibRaw.
bool isCameraRaw(const std::filesystem::path& file);

// Opens a photo lazily (the header is read, the pixels are not) with the loader of the kind its
// signature shows. File names are never parsed for loader options, so brackets, quotes or a
// leading dash in a name are just characters. None when the file is not a photo kind or its
// loader cannot read it. `strict` makes decoding fail on a file that ends before its last pixel,
// instead of filling the rest in. `shrink` (1, 2, 4 or 8) makes JPEG and WebP decode at that
// fraction of their size, which is all the memory they then take; other kinds ignore it.
std::optional<vips::VImage> openImage(const std::filesystem::path& file, bool strict = false,
                                      int shrink = 1);

// True for a photo kind that libvips reads from a source (all but BMP, OpenEXR and the raw
// formats that are not TIFF).
bool hasSourceLoader(const std::filesystem::path& file);

// The image in 8-bit (or 16-bit when `keepDepth` and the image has more than 8 bits) sRGB,
// keeping an alpha band if it has one.
vips::VImage toSRGB(vips::VImage image, bool keepDepth);

}  // namespace JXLConverter::detail
