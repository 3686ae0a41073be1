// The proof that a result can stand in for its photo, taken before the photo is given up: the
// result decodes completely, and a JPEG transcoded without loss rebuilds the photo exactly.
#pragma once

#include <filesystem>

#include "Result.h"

namespace JXLConverter {

struct ProofOptions {
  // The result holds the photo's JPEG transcoded without loss: the JPEG rebuilt from it must
  // equal the photo byte for byte.
  bool rebuildsOriginal = false;
  int threads = 1;  // for the JPEG XL decoder
};

// Decodes `result` completely: JPEG XL in this process through libjxl, JPEG through libvips.
// Fails with encoderFailed and a text of its own when the result does not decode, or does not
// rebuild `original` when it must; the files are never changed.
Expected<void> proveResult(const std::filesystem::path& result,
                           const std::filesystem::path& original, const ProofOptions& options);

}  // namespace JXLConverter
