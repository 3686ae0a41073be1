// Writing 8-bit sRGB or grey pixels as a JPEG through libjpeg-turbo, with the settings that
// libvips' own JPEG writer does not reach: quantisation at a fractional quality, chosen
// separately for luminance and chrominance, the chroma subsampling, and progressive scans.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vips/vips8>

enum class ChromaSampling { full, halfWidth, halfBoth };

struct JpegSettings {
  // libjpeg's quality scale (1 to 100) applied to the Annex K tables; fractions scale
  // between the tables of neighbouring integer qualities.
  double lumaQuality = 90;
  double chromaQuality = 90;
  ChromaSampling sampling = ChromaSampling::full;
};

enum class Scans { sequential, progressive };

// One 64-entry quantisation table in natural (row-major) order.
using QuantTable = std::array<unsigned int, 64>;
QuantTable lumaTable(double quality);
QuantTable chromaTable(double quality);

// The whole JPEG, or the library's reason it could not be written.
struct JpegResult {
  std::string bytes;
  std::string error;
};

// `image` holds 8-bit pixels with one band (grey) or three (sRGB).
JpegResult writeJpeg(const vips::VImage& image, const JpegSettings& settings, Scans scans);
// Progressive scans make most photos smaller, but not all: both are written and the smaller
// kept. The two decode to the same pixels.
JpegResult writeSmallestJpeg(const vips::VImage& image, const JpegSettings& settings);
