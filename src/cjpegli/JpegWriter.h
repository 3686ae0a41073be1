// Writing 8-bit RGB or grey pixels as a JPEG through libjpeg-turbo, with what libvips' own JPEG
// writer does not reach: quantisation at a fractional quality, the chroma subsampling chosen
// apart from the quality, and the choice between sequential and progressive scans.
#pragma once

#include <string>
#include <string_view>
#include <vips/vips8>

// The chroma at every pixel, or once per 2×2 pixels.
enum class ChromaSampling { full, halved };

struct JpegSettings {
  // libjpeg's quality scale (1 to 100) applied to the Annex K tables; fractions scale
  // between the tables of neighbouring integer qualities.
  double quality = 90;
  ChromaSampling sampling = ChromaSampling::full;
};

enum class Scans { sequential, progressive };

// The whole JPEG, or the library's reason it could not be written.
struct JpegResult {
  std::string bytes;
  std::string error;
};

// `image` holds 8-bit pixels with one band (grey) or three (RGB), in the space that
// `iccProfile` describes (in APP2 markers, as many as it takes), or in sRGB when it is empty.
JpegResult writeJpeg(const vips::VImage& image, std::string_view iccProfile,
                     const JpegSettings& settings, Scans scans);
// Progressive scans make most photos smaller, but not all: both are written and the smaller
// kept. The two decode to the same pixels.
JpegResult writeSmallestJpeg(const vips::VImage& image, std::string_view iccProfile,
                             const JpegSettings& settings);
