// Reading the input photo as the pixels the JPEG will hold.
#pragma once

#include <filesystem>
#include <optional>
#include <vips/vips8>

struct Pixels {
  // 8-bit sRGB (or grey), alpha flattened onto white, as stored (the orientation is the
  // metadata's business, and this encoder writes none).
  vips::VImage image;
  // A JPEG that stores its chroma at less than full resolution: halving it again loses little.
  bool chromaHalved = false;
};

// None when the photo cannot be read.
std::optional<Pixels> loadPixels(const std::filesystem::path& file);
