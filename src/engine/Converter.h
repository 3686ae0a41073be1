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
  bool overwrite = true;  // the result may take the place of a file of the same name
  // Bytes of memory the conversion may take at its peak; 0: what this machine gives its
  // conversions altogether (conversionMemoryBudget()).
  std::int64_t memoryBudget = 0;
  // The UUID in the names of this conversion's work files (see workFilesOf); empty: a fresh one.
  std::string workID = {};
};

// One version of a file: saving it in place changes its size or its modification time, saving
// it through a new file also its inode.
struct FileVersion {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  // None when the file cannot be seen.
  static std::optional<FileVersion> of(const std::filesystem::path& file);
  bool operator==(const FileVersion&) const = default;
};

// Converts `input` into `folder` (created when missing). Never writes, moves or deletes the
// input. Cancelling `stop` ends the encoder and fails with Cancelled; work files are removed on
// every path. `encoders` defaults to the installed ones. A photo that is gone fails as such, and
// one that changed while the encoder read it fails as photoChanged, its result thrown away.
//
// The photo's header is read first: a file that is not a photo of a kind Nimbra reads fails as
// unreadable, and one whose conversion would need more memory than `memoryBudget` fails as
// tooLarge, both before anything is decoded. The encoder child runs under a hard limit derived
// from the same estimate (see MemoryModel.h).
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

// The memory, in bytes, that converting `input` with `options` keeps resident at its peak, in
// this process while the photo is decoded or in the encoder child, whichever is larger; read
// from the photo's header alone. None when the file is not a photo of a kind Nimbra reads.
std::optional<std::int64_t> conversionMemory(const std::filesystem::path& input,
                                             const ConvertOptions& options);

// The encoder's arguments for one conversion. `jpegReadDirectly`: the input is a JPEG that
// the encoder reads itself (not downscaled).
std::vector<std::string> encoderArguments(QualityMode mode, const std::filesystem::path& in,
                                          const std::filesystem::path& out, int effort, int threads,
                                          bool jpegReadDirectly);

}  // namespace JXLConverter
