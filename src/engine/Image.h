// Every image read and write of Nimbra: header reads without decoding pixels, bounded decodes
// with the orientation applied, and the intermediate PNG handed to the encoders. Camera raw
// goes through LibRaw, everything else (JPEG XL included) through libvips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "PhotoKinds.h"
#include "Result.h"

namespace JXLConverter {

struct ImageProperties {
  // As stored, orientation not applied. For HEIF, whose decoder applies the file's transform
  // itself, the size as shown, with no orientation.
  int width = 0;
  int height = 0;
  std::optional<int> orientation;  // EXIF code 1–8 describing the stored pixels; absent if none
  // From the file's signature; cameraRaw for every file LibRaw develops (DNG is TIFF inside).
  PhotoKind kind = PhotoKind::jpeg;
  int frames = 1;                    // of an animation (GIF, APNG), each width × height
  int bands = 3;                     // channels, alpha included
  int sampleBytes = 1;               // bytes per channel: 1, 2 (16-bit) or 4 (floating point)

  // Every pixel of the primary image.
  std::int64_t pixels() const { return std::int64_t(width) * height; }
  // The pixels once the longer side fits within `limit` (0: no limit), never enlarged.
  std::int64_t pixelsWithin(int limit) const;
};

// Reads the primary image's header, without decoding a pixel; none when the file is not a
// photo of a kind Nimbra reads, or its header cannot be read.
std::optional<ImageProperties> imageProperties(const std::filesystem::path& file);

// The larger of the stored width and height; 0 when unknown.
int longestSide(const std::filesystem::path& file);

// Upright 8-bit sRGB pixels, four bytes per pixel (R, G, B, A), rows without padding.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct DecodeOptions {
  // The longer side of the result is at most this; 0 decodes at the file's own size.
  // Decoders that can shrink while loading (JPEG, WebP, HEIF, raw) do so: a small result
  // never needs a full decode.
  int maxPixels = 0;
  // Bytes the decode may add to this process at its peak, foreseen from the header before
  // anything is decoded (see MemoryModel.h); 0: what Nimbra may use of this machine.
  std::int64_t memoryLimit = 0;
};

// Decodes the primary image upright; none when it cannot be decoded or would need more memory
// than its limit.
std::optional<Bitmap> decode(const std::filesystem::path& file, DecodeOptions options = {});

// Writes `source` as an upright PNG at `destination`, downscaled to `maxPixels` on its longer
// side when given, carrying the photo's metadata over. Returns true when the written pixels
// were re-rendered (downscaled or turned upright) and the PNG's orientation therefore says 1,
// and also when the photo's own EXIF orientation no longer describes the pixels because the
// decoder already applied the file's transform (HEIF): a copy of that EXIF must then say 1
// too, or the result would be shown turned twice. Fails with ConversionError::unreadable.
Expected<bool> decodeToPNG(const std::filesystem::path& source,
                           const std::filesystem::path& destination, std::optional<int> maxPixels);

}  // namespace JXLConverter
