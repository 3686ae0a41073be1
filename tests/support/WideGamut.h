// Pictures in colour spaces wider than sRGB, and reading their colours back. Each shows a
// gradient with, in its bottom-right quarter, the space's green at 230 of 255: a colour beyond
// sRGB's reach in Adobe RGB and in Display P3 alike.
#pragma once

// glib's headers use names that Qt defines as keywords: this header comes before any of Qt's.
#include <array>
#include <filesystem>
#include <string>
#include <vips/vips8>

namespace fixtures {

// 64×48 8-bit values, tagged with no space (libvips takes them as sRGB). `noisy` puts noise on
// the gradient, never on the patch: encoders then have real work, and a photo made of it is not
// already smaller than what they make of it.
vips::VImage wideGamutPixels(bool noisy = false);

// A HEIF that states its colour primaries and transfer curve (ISO/IEC 23091-2 codes) instead of
// carrying a profile, as phones write Display P3 photos.
void writeStatedSpaceHeif(const std::filesystem::path& file, int primaries, int transfer,
                          bool noisy = false);

// The mean of the patch in linear sRGB, unclipped, with the picture's values read through its
// ICC profile (or as sRGB without one), at whatever size the picture was scaled to.
std::array<double, 3> patchInLinearSRGB(const std::filesystem::path& picture);

// The ICC profile of the picture as libvips reads it (a JPEG's APP2 markers, a PNG's iCCP chunk,
// a JPEG XL's colour encoding as libjxl describes it); empty when it has none.
std::string iccProfileOf(const std::filesystem::path& picture);

}  // namespace fixtures
