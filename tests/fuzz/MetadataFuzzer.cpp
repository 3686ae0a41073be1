// The metadata copy: the photo's EXIF, IPTC and XMP merged into a finished JPEG. The photo is
// the fuzzer's; the JPEG is a small good one, written afresh for every input.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInput.h"
#include "Metadata.h"

namespace {

// A 16 × 16 baseline JPEG, made once by the seed program and kept beside the corpus.
const std::string& targetJpeg() {
  static const std::string bytes = [] {
    const char* path = std::getenv("NIMBRA_FUZZ_JPEG");
    std::ifstream in(path ? path : "", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto source = fuzz::inputFile(data, size);
  const auto jpeg = fuzz::scratchFolder() / "result.jpg";
  {
    std::ofstream out(jpeg, std::ios::binary | std::ios::trunc);
    out << targetJpeg();
  }
  (void)JXLConverter::copyMetadata(source, jpeg, size > 0 && (data[0] & 0x80));
  return 0;
}
