/*
 * Reads a few fields straight from a photo's header bytes through std::ifstream, without decoding:
 * a BMP's size and bands, an animated PNG's frame count, and whether a JPEG file is big enough for
 * the pixels it claims. Each function opens its own stream and stops at the first field it needs.
 * Short or unreadable input gives none for a BMP, 1 frame for a PNG and true for a JPEG, so only
 * bytes actually read change an answer.
 */
#include "HeaderFacts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include "ByteOrder.h"

namespace JXLConverter::detail {

std::optional<BmpSize> bmpSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(30, '\0');
  // Thirty bytes cover the 14-byte file header and the DIB fields up to the two-byte bit count at
  // offset 28.
  if (!in.read(head.data(), std::streamsize(head.size()))) return std::nullopt;
  // OS/2's core header has 16-bit sizes; the others 32-bit ones, and a negative height for rows
  // stored top down.
  const bool core = littleEndian(head, 14) == 12;
  // The cast to int32 keeps the sign that the 32-bit headers use for top-down rows.
  const std::int64_t width = core ? littleEndian(head, 18, 2) : std::int32_t(littleEndian(head, 18));
  const std::int64_t height =
      core ? littleEndian(head, 20, 2) : std::int32_t(littleEndian(head, 22));
  // Thirty-two bits per pixel gives 4 bands and any other depth gives 3.
  const int bits = int(littleEndian(head, core ? 24 : 28, 2));
  // A top-down height of -600 gives 600 rows.
  const std::int64_t rows = height < 0 ? -height : height;
  if (width < 1 || rows < 1 || width > INT32_MAX || rows > INT32_MAX) return std::nullopt;
  return BmpSize{int(width), int(rows), bits == 32 ? 4 : 3};
}

int pngFrames(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string chunk(8, '\0');
  in.seekg(8);  // past the signature
  // Each chunk starts with a 4-byte big-endian length and a 4-byte type.
  while (in.read(chunk.data(), 8)) {
    const std::uint32_t length = bigEndian(chunk, 0);
    const std::string type = chunk.substr(4, 4);
    if (type == "IDAT" || type == "IEND") break;
    if (type == "acTL" && length >= 8) {
      std::string frames(4, '\0');
      if (!in.read(frames.data(), 4)) break;
      // A count of 0 becomes 1.
      return int(std::clamp<std::uint32_t>(bigEndian(frames, 0), 1, INT32_MAX));
    }
    // Skipping the data and its 4-byte CRC lands on the next chunk's header.
    in.seekg(std::streamoff(length) + 4, std::ios::cur);  // the data and its CRC
  }
  return 1;
}

bool jpegDataCanHoldItsPixels(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::int64_t fileSize = in.tellg();
  in.seekg(2);  // past the start of image
  for (;;) {
    if (in.get() != 0xFF) return true;  // no marker where one belongs: for the decoder to say
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();
    if (marker == EOF || marker == 0xD9 || marker == 0xDA) return true;  // no frame before
    // TEM, RST0–RST7 and SOI carry no length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without data
    std::string length(2, '\0');
    if (!in.read(length.data(), 2)) return true;
    const int size = int(bigEndian(length, 0, 2));
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (!frame) {
      // The length counts its own two bytes.
      in.seekg(size - 2, std::ios::cur);
      continue;
    }
    if (marker >= 0xC9) return true;  // arithmetic coding
    // Precision, height, width, components, and per component its id, sampling and table.
    std::string header(std::size_t(std::max(size - 2, 0)), '\0');
    if (size < 8 || !in.read(header.data(), std::streamsize(header.size()))) return true;
    const std::int64_t height = bigEndian(header, 1, 2);
    const std::int64_t width = bigEndian(header, 3, 2);
    const std::size_t components = std::uint8_t(header[5]);
    if (header.size() < 6 + components * 3) return true;
    const auto sampling = [&](std::size_t c) { return std::uint8_t(header[6 + c * 3 + 1]); };
    int maxH = 1, maxV = 1;
    for (std::size_t c = 0; c < components; ++c) {
      maxH = std::max(maxH, sampling(c) >> 4);
      maxV = std::max(maxV, sampling(c) & 15);
    }
    std::int64_t blocks = 0;
    for (std::size_t c = 0; c < components; ++c) {
      // For a 1000 × 600 4:2:0 JPEG, Y gives 125 × 75 = 9375 blocks and each chroma plane 500 ×
      // 300, or 63 × 38 = 2394, so 14163 in all, which needs at least 1771 bytes.
      const std::int64_t w = (width * std::max(sampling(c) >> 4, 1) + maxH - 1) / maxH;
      const std::int64_t h = (height * std::max(sampling(c) & 15, 1) + maxV - 1) / maxV;
      blocks += ((w + 7) / 8) * ((h + 7) / 8);
    }
    return fileSize * 8 >= blocks;
  }
}

}  // namespace JXLConverter::detail
