// Converting one photo into one smaller file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Encoders.h"
#include "Image.h"
#include "MemoryModel.h"
#include "Result.h"
#include "Vocabulary.h"

namespace JXLConverter {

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

// What is read of a photo before it is converted: its header, how much detail its file holds,
// and which version of the file that was. Read once, off the window's thread, when the photo
// is added; planning its conversion is then arithmetic.
struct PhotoFacts {
  ImageProperties header;
  PictureDetail detail;
  FileVersion version;
};

// None when the file is gone or is not a photo of a kind Nimbra reads.
std::optional<PhotoFacts> readPhotoFacts(const std::filesystem::path& input);

struct ConvertOptions {
  QualityMode mode = QualityMode::visual;
  int effort = 7;
  int threads = 1;
  std::optional<int> maxPixels = std::nullopt;  // none keeps the photo's size
  bool overwrite = true;  // the result may take the place of a file of the same name
  // Bytes of memory the conversion may take at its peak; 0: what this machine gives its
  // conversions altogether (conversionMemoryBudget()). When the encoder would need more at
  // `effort`, it runs at the highest lower effort that fits, at the same distance.
  std::int64_t memoryBudget = 0;
  // Foresee the encoder's memory as for the flattest picture, whatever the file holds: for a
  // photo whose encoder was ended by its memory limit.
  bool assumeFlattest = false;
  // The UUID in the names of this conversion's work files (see workFilesOf); empty: a fresh one.
  std::string workID = {};
  // What was read of the photo when it was added; none, or facts of another version of the
  // file than the one found now: they are read again.
  std::optional<PhotoFacts> facts = std::nullopt;
};

// Converts `input` into `folder` (created when missing). Never writes, moves or deletes the
// input. Cancelling `stop` ends the encoder and fails with Cancelled; work files are removed on
// every path. `encoders` defaults to the installed ones. A photo that is gone fails as such, and
// one that changed while the encoder read it fails as photoChanged, its result thrown away.
//
// The photo's header is read first: a file that is not a photo of a kind Nimbra reads fails as
// unreadable, and one whose conversion would need more memory than `memoryBudget` even at the
// encoder's lowest effort fails as tooLarge, both before anything is decoded. The encoder child
// runs under a hard limit that leaves room for every picture of the photo's size at that effort
// (see MemoryModel.h); an encoder ended by it fails as memoryExceeded.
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

// What converting `input` with `options` needs, foreseen from the photo's header and a glance at
// how much detail its file holds. None when the file is not a photo of a kind Nimbra reads.
struct ConversionMemory {
  // The memory, in bytes, kept resident at the peak, in this process while the photo is decoded
  // or in the encoder child, whichever is larger.
  std::int64_t peak = 0;
  // The encoder's effort: the asked one, or the highest lower one whose peak fits the budget
  // (the lowest when none does).
  int effort = 0;
  bool fits = false;  // within options.memoryBudget
};
std::optional<ConversionMemory> conversionMemory(const std::filesystem::path& input,
                                                 const ConvertOptions& options);
// The same from facts already read: arithmetic only.
ConversionMemory conversionMemory(const std::filesystem::path& input, const PhotoFacts& facts,
                                  const ConvertOptions& options);

// The encoder's arguments for one conversion. `jpegReadDirectly`: the input is a JPEG that
// the encoder reads itself (not downscaled).
std::vector<std::string> encoderArguments(QualityMode mode, const std::filesystem::path& in,
                                          const std::filesystem::path& out, int effort, int threads,
                                          bool jpegReadDirectly);

}  // namespace JXLConverter
