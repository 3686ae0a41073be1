// Reading the input photo as the pixels the JPEG will hold.
#pragma once

#include <filesystem>
#include <optional>
#include <vips/vips8>

// The photo as 8-bit sRGB (or grey), its alpha flattened onto white, its pixels as stored (the
// orientation is the metadata's business, and this encoder writes none); none when it cannot
// be read.
std::optional<vips::VImage> loadPixels(const std::filesystem::path& file);
