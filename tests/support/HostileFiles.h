// Files as they arrive from anywhere, generated on the spot: pixel bombs (a few kilobytes whose
// header claims billions of pixels the data does not hold) of every accepted kind that has a
// header, and content that is not a photo under the names of photo kinds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace hostile {

struct HostileFile {
  std::string name;                     // with the extension of a kind Nimbra accepts
  std::function<std::string()> content;  // makes every byte of the file, when it is written
  std::int64_t claimedPixels = 0;  // what the header says; 0 for content that is not a photo
};

// One of each kind: PNG, JPEG, TIFF, WebP, HEIC, AVIF, GIF, BMP, PPM, OpenEXR and DNG. Each
// claims more pixels than a computer of today could hold while converting, except WebP, whose
// format stops at 16383 × 16383, and HEIF, which libheif refuses beyond 16384 × 16384: those
// claim about 260 million pixels, the size of a large panorama.
std::vector<HostileFile> pixelBombs();

// SVG, PostScript, PDF, ImageMagick's drawing and scripting languages, X bitmap source, HTML, a
// ZIP archive and plain text, each under the extensions of several photo kinds. The ImageMagick
// script, if it were ever run, would write "script-ran.png" into the folder it was written to.
std::vector<HostileFile> impostors();

// Writes `file` into `folder`; returns its path.
inline constexpr const char* scriptOutput = "script-ran.png";
std::filesystem::path write(const std::filesystem::path& folder, const HostileFile& file);

void PrintTo(const HostileFile& file, std::ostream* out);

}  // namespace hostile
