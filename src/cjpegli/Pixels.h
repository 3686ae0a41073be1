// Reading the input photo as the pixels the JPEG will hold.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vips/vips8>

struct Pixels {
  // 8-bit RGB (or grey), alpha flattened onto white, as stored (the orientation is the
  // metadata's business, and this encoder writes none).
  vips::VImage image;
  // The ICC profile of the pixels' colour space; empty for sRGB, which needs none. A photo whose
  // profile describes an RGB or grey space keeps its values and that profile, and a HEIF or AVIF
  // photo that states a space other than sRGB keeps its values with a profile of that space, so
  // that colours beyond sRGB's reach survive; every other photo is converted to sRGB.
  std::string iccProfile;
  // A JPEG that stores its chroma at less than full resolution: halving it again loses little.
  bool chromaHalved = false;
};

// None when the photo cannot be read.
std::optional<Pixels> loadPixels(const std::filesystem::path& file);
