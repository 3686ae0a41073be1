// How much memory the work on one photo takes, foreseen from its header before a single pixel
// is decoded, and how much of this machine that work may have. Every figure is a peak measured
// on Debian 12's cjxl 0.7, Nimbra's own cjpegli and libvips 8.14; bench/memory_model measures
// them again and prints how far this model is from them.
#pragma once

#include <cstdint>

#include "PhotoKinds.h"
#include "Vocabulary.h"

namespace JXLConverter {

// A peak that grows in a straight line with the pixel count.
struct MemoryLine {
  double bytesPerPixel = 0;
  std::int64_t fixed = 0;
  std::int64_t at(std::int64_t pixels) const;
};

// The encoder child of one conversion at its peak: the memory it keeps resident, which the
// scheduler admits, and its private writable memory (the resource its hard limit is set on),
// which is larger because the encoders reserve more than they touch.
struct EncoderMemory {
  std::int64_t resident = 0;
  std::int64_t data = 0;
};

struct EncoderJob {
  QualityMode mode = QualityMode::visual;
  int effort = 7;
  int threads = 1;
  bool jpegReadDirectly = false;  // cjxl transcodes (lossless) or decodes the JPEG itself
  std::int64_t pixels = 0;        // every pixel of every frame the encoder reads
  int bytesPerPixel = 3;          // of the encoder's input once decoded (RGB: 3; 16-bit RGBA: 8)
};

EncoderMemory encoderMemory(const EncoderJob& job);

// The hard limit of an encoder child's private writable memory: its foreseen peak with a
// margin wide enough that only a wrong estimate meets it, and never more than `budget`, what
// the conversions may take together. The estimates are drawn from photographs; cjxl takes up
// to 2.2 times as much for a flat picture (one colour, a blank page), which the margin allows.
std::int64_t encoderMemoryLimit(const EncoderMemory& need, std::int64_t budget);

// What a decode adds to Nimbra's own process at its peak, for a photo of `kind` with `pixels`
// stored pixels of `sampleBytes` bytes per channel, into `outputPixels` pixels: written into the
// intermediate PNG of a conversion, or kept as an upright bitmap (previews, backdrops, the
// comparison).
enum class DecodeInto { png, bitmap };
std::int64_t decodeMemory(PhotoKind kind, std::int64_t pixels, int sampleBytes,
                          std::int64_t outputPixels, DecodeInto into);

// This machine's physical memory, in bytes.
std::int64_t physicalMemory();

// What Nimbra may take of a machine with `physical` bytes: three quarters, the rest being left
// to the system and the user's other programs. It is shared out below, so that conversions,
// previews and a comparison all at their limits together still fit.
std::int64_t usableMemory(std::int64_t physical = physicalMemory());
// One preview or backdrop picture (up to five are decoded at once).
std::int64_t previewMemoryLimit(std::int64_t physical = physicalMemory());
// The comparison's two full-size decodes together.
std::int64_t comparisonMemoryLimit(std::int64_t physical = physicalMemory());
// The conversions running at once together: what is usable, less the previews and the
// comparison.
std::int64_t conversionMemoryBudget(std::int64_t physical = physicalMemory());

}  // namespace JXLConverter
