// What a file holds, told from its first bytes (its signature), never from its name: only the
// kinds of photo Nimbra converts, and JPEG XL for its results.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace JXLConverter {

enum class PhotoKind {
  jpeg,
  png,
  gif,
  tiff,  // also the camera raw formats built on TIFF (DNG, CR2, NEF, ARW)
  webp,
  heif,  // HEIC and AVIF
  bmp,
  pnm,  // PPM, PGM, PNM and PFM
  exr,
  jxl,
  cameraRaw,  // camera raw formats that are not TIFF (CR3, RAF, ORF, RW2): LibRaw only
};

// How many leading bytes photoKind looks at, at most.
inline constexpr std::size_t signatureLength = 64;

// The kind whose signature `head` (the file's first bytes) starts with; none for anything else,
// such as text, SVG, PostScript, PDF, HTML, archives, video or another image format.
std::optional<PhotoKind> photoKindOf(std::string_view head);

// Reads the signature of a file; none when it cannot be read or is not a photo kind.
std::optional<PhotoKind> photoKind(const std::filesystem::path& file);

}  // namespace JXLConverter
