// What Nimbra reads from a photo's own header bytes where the libraries would decode too much to
// tell it, or would trust the header too far: the size of a BMP, the frames of an animated PNG,
// and whether a JPEG holds enough data for the pixels it claims.
#pragma once

#include <filesystem>
#include <optional>

namespace JXLConverter::detail {

struct BmpSize {
  int width = 0;
  int height = 0;
  int bands = 3;
};

// From the file and DIB headers; none when they are missing or state no pixels.
std::optional<BmpSize> bmpSize(const std::filesystem::path& file);

// The frames of an animated PNG, from its "acTL" chunk, which comes before the image data; 1 for
// a still PNG.
int pngFrames(const std::filesystem::path& file);

// Huffman coding spends at least one bit on every 8 × 8 block of every component of a JPEG (its
// DC difference), so a file smaller than that cannot hold the pixels its frame header claims:
// its data ends early, and libjpeg would make up the rest in grey, slowly. False only then;
// arithmetic coding, which can spend less, and anything the walk cannot follow are left to the
// decoder.
bool jpegDataCanHoldItsPixels(const std::filesystem::path& file);

}  // namespace JXLConverter::detail
