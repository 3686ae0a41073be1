// The bounded decodes: a preview, a whole bitmap, and the intermediate PNG of a conversion, each
// under the limit a small machine would give it.
#include "FuzzInput.h"
#include "Image.h"
#include "MemoryModel.h"

namespace {
constexpr std::int64_t kLimit = std::int64_t(512) << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::inputFile(data, size);
  const auto properties = JXLConverter::imageProperties(file);
  if (!properties) return 0;
  (void)JXLConverter::decode(file, {.maxPixels = 120, .memoryLimit = kLimit});
  (void)JXLConverter::decode(file, {.maxPixels = 0, .memoryLimit = kLimit});
  // As a conversion does: only what its header says will fit is decoded.
  const std::int64_t needs =
      JXLConverter::decodeMemory(properties->kind, properties->pixels(), properties->sampleBytes,
                                 properties->pixelsWithin(64), JXLConverter::DecodeInto::png);
  if (needs <= kLimit) {
    (void)JXLConverter::decodeToPNG(file, fuzz::scratchFolder() / "frame.png", 64);
  }
  return 0;
}
