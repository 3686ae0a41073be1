// How much memory the work on one photo takes, foreseen from its header (and, for the encoder, a
// cheap look at how much detail the file holds) before a single pixel is decoded, and how much of
// this machine that work may have. Every figure is a peak measured on Debian 12's cjxl 0.7,
// Nimbra's own cjpegli and libvips 8.14; the memory benchmark (bench/MemoryBench.cpp) measures
// them again and prints how far this model is from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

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

// The detail of a picture that the encoder's memory depends on: what its file holds per pixel
// once the repetition in it is squeezed out (see pictureDetail). A flat picture (one colour, a
// blank page, a smooth gradient) holds next to nothing, a photograph a quarter of a byte or more.
// None when unknown: then the picture is taken to be the flattest, the hungriest at the efforts
// where cjxl looks for repeated patches.
using PictureDetail = std::optional<double>;

struct EncoderJob {
  QualityMode mode = QualityMode::visual;
  int effort = 7;
  int threads = 1;
  bool jpegReadDirectly = false;  // cjxl transcodes (lossless) or decodes the JPEG itself
  std::int64_t pixels = 0;        // every pixel of every frame the encoder reads
  int bytesPerPixel = 3;          // of the encoder's input once decoded (RGB: 3; 16-bit RGBA: 8)
  PictureDetail detail = std::nullopt;
  // Foresee the memory of the flattest picture whatever the detail says (a JPEG kept exactly
  // still counts its detail, which decides its memory).
  bool flattest = false;
};

EncoderMemory encoderMemory(const EncoderJob& job);

// The hard limit of an encoder child's private writable memory. It is there to stop an encoder
// whose input holds more than its header said, never a legitimate picture: it leaves room for the
// hungriest picture of the job's size at the job's effort, however flat it turns out to be, with
// a margin; but it lets the encoder's resident memory grow no further than `budget`, what the
// conversions may take together.
std::int64_t encoderMemoryLimit(const EncoderJob& job, std::int64_t budget);

// The highest effort of cjxl, from `job.effort` down, at which the job's foreseen resident peak
// fits `budget`; none when even the lowest effort does not fit. The job's effort as it is for
// cjpegli, which has none.
std::optional<int> effortWithin(const EncoderJob& job, std::int64_t budget);

// The detail of a picture stored in `file` with `pixels` pixels: how many bytes a pixel its file
// holds once compressed again (eight pieces of the file, a quarter of a megabyte at most, stand
// for all of it). None when the file cannot be read.
PictureDetail pictureDetail(const std::filesystem::path& file, std::int64_t pixels);

// What a decode adds to Nimbra's own process at its peak, for a photo of `kind` with `pixels`
// stored pixels of `sampleBytes` bytes per channel, into `outputPixels` pixels: written into the
// intermediate PNG of a conversion, or kept as an upright bitmap (previews, backdrops, the
// comparison).
enum class DecodeInto { png, bitmap };
std::int64_t decodeMemory(PhotoKind kind, std::int64_t pixels, int sampleBytes,
                          std::int64_t outputPixels, DecodeInto into);

// This machine's physical memory, in bytes.
std::int64_t physicalMemory();

// The memory limit set on this process's control group or on any group above it (cgroup v2
// memory.max, v1 memory.limit_in_bytes), read from `cgroupRoot` (where the control group file
// systems are mounted) for the groups that `selfCgroup` (this process's /proc/self/cgroup) lists.
// None when no group sets one.
std::optional<std::int64_t> cgroupMemoryLimit(
    const std::filesystem::path& selfCgroup = "/proc/self/cgroup",
    const std::filesystem::path& cgroupRoot = "/sys/fs/cgroup");

// The memory Nimbra may really use: the machine's, or less where its control group is limited
// (as containers, sandboxes and desktop session slices do).
std::int64_t totalMemory();

// The memory the system could give programs now without swapping (MemAvailable), in bytes;
// none when it cannot be read.
std::optional<std::int64_t> availableMemory(const std::filesystem::path& meminfo = "/proc/meminfo");

// What Nimbra may take of a machine with `total` bytes: three quarters, the rest being left to
// the system and the user's other programs. It is shared out below, so that conversions,
// previews and a comparison all at their limits together still fit.
std::int64_t usableMemory(std::int64_t total = totalMemory());
// One preview or backdrop picture (up to five are decoded at once).
std::int64_t previewMemoryLimit(std::int64_t total = totalMemory());
// The comparison's two full-size decodes together.
std::int64_t comparisonMemoryLimit(std::int64_t total = totalMemory());
// The conversions running at once together: what is usable, less the previews and the
// comparison.
std::int64_t conversionMemoryBudget(std::int64_t total = totalMemory());

}  // namespace JXLConverter
