// Converting one photo into one smaller file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Encoders.h"
#include "Result.h"
#include "Vocabulary.h"

namespace JXLConverter {

struct ConvertOptions {
  QualityMode mode = QualityMode::visual;
  int effort = 7;
  int threads = 1;
  std::optional<int> maxPixels = std::nullopt;  // none keeps the photo's size
  bool overwrite = true;          // the result may take the place of a file of the same name
  std::uint64_t memoryLimit = 0;  // bytes of address space for the encoder child; 0: none
  // The UUID in the names of this conversion's work files (see workFilesOf); empty: a fresh one.
  std::string workID = {};
};

// Converts `input` into `folder` (created when missing). Never writes, moves or deletes the
// input. Cancelling `stop` ends the encoder and fails with Cancelled; work files are removed on
// every path. `encoders` defaults to the installed ones.
Expected<ConversionOutput> convert(const std::filesystem::path& input,
                                   const std::filesystem::path& folder,
                                   const ConvertOptions& options, std::stop_token stop = {},
                                   const EncoderLocations& encoders = installedEncoders());

// The work files that convert() with these options (and a given workID) may create and, when its
// process is killed, leave behind, as exact paths: the temporary folder with the intermediate
// image, and in `folder` the hidden encoder output and the hidden metadata copy.
std::vector<std::filesystem::path> workFilesOf(const std::filesystem::path& input,
                                               const std::filesystem::path& folder,
                                               const ConvertOptions& options);

// Whether convert() hands the encoder this JPEG itself in lossless mode, so that the result
// holds the JPEG exactly and rebuilds it byte for byte.
bool keepsJpegExactly(const std::filesystem::path& input, const ConvertOptions& options);

// The encoder's arguments for one conversion. `jpegReadDirectly`: the input is a JPEG that
// the encoder reads itself (not downscaled).
std::vector<std::string> encoderArguments(QualityMode mode, const std::filesystem::path& in,
                                          const std::filesystem::path& out, int effort, int threads,
                                          bool jpegReadDirectly);

}  // namespace JXLConverter
