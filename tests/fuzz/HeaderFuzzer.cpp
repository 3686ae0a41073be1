// The header read: a photo's kind, size, orientation, depth and frames, without a pixel decoded.
#include "FuzzInput.h"
#include "Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::inputFile(data, size);
  if (const auto properties = JXLConverter::imageProperties(file)) {
    (void)properties->pixelsWithin(120);
  }
  return 0;
}
