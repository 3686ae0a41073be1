#include "MemoryModel.h"

#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace JXLConverter {
namespace {

constexpr std::int64_t MiB = std::int64_t(1) << 20;

// What the encoder reads, which decides the row of the conversion table.
enum class EncoderInput { lossyJpeg, lossy, losslessJpeg, lossless, compatible };

// The encoder child's resident and private writable peaks.
struct PeakLines {
  MemoryLine resident;
  MemoryLine data;
};

// One row of the conversion table: the encoder child's peaks at a range of efforts, in 8-bit RGB
// with one encoder thread, for a detailed photograph and for the flattest picture (one colour);
// a picture in between takes its place between the two by its flatness (see flatness()). Where
// the row's efforts search for repeated patches, the flat end is the larger of its own line and
// that search (see patchSearch()). A JPEG kept exactly is held as its coefficients, so its peak
// grows with its detail too: by `perDetailByte` bytes for each byte of detail. Visual and
// compact take the same memory.
struct EncoderRow {
  EncoderInput input;
  int lowestEffort;
  int highestEffort;
  PeakLines detailed;
  PeakLines flat;
  bool searchesPatches;
  EncoderMemory perDetailByte = {};
};

// Measured on photographs (gradients under sensor noise), pictures of one colour, smooth
// gradients, skies and printed pages of 4 to 40 million pixels, and noisy photographs. From
// effort 8, lossy cjxl searches with Butteraugli, which holds several more copies of the image
// whatever the picture; lossless cjxl keeps more statistics at efforts 8 and 9, and holds a JPEG
// kept exactly in more forms at effort 9. Nimbra's own cjpegli (libvips' JPEG writer) has no
// effort: it holds a photo of up to 100 MB whole and streams larger ones.
// clang-format off
constexpr EncoderRow kEncoderRows[] = {
    // input, efforts, detailed {resident, private}, flat {resident, private}, patch search,
    // bytes a byte of detail {resident, private}
    {EncoderInput::lossyJpeg, 1, 6, {{48.4, 16 * MiB}, {70.0, 13 * MiB}},
     {{40.4, 16 * MiB}, {65.0, 20 * MiB}}, false},
    {EncoderInput::lossyJpeg, 7, 7, {{48.4, 16 * MiB}, {70.0, 13 * MiB}},
     {{40.4, 16 * MiB}, {65.0, 20 * MiB}}, true},
    {EncoderInput::lossyJpeg, 8, 9, {{261.1, 57 * MiB}, {264.9, 83 * MiB}},
     {{261.1, 57 * MiB}, {264.9, 83 * MiB}}, true},
    {EncoderInput::lossy, 1, 6, {{51.0, 20 * MiB}, {71.8, 21 * MiB}},
     {{40.4, 16 * MiB}, {65.0, 20 * MiB}}, false},
    {EncoderInput::lossy, 7, 7, {{51.0, 20 * MiB}, {71.8, 21 * MiB}},
     {{40.4, 16 * MiB}, {65.0, 20 * MiB}}, true},
    {EncoderInput::lossy, 8, 9, {{264.0, 60 * MiB}, {268.0, 86 * MiB}},
     {{264.0, 60 * MiB}, {268.0, 86 * MiB}}, true},
    {EncoderInput::losslessJpeg, 1, 8, {{20.0, 11 * MiB}, {56.1, 21 * MiB}},
     {{20.0, 11 * MiB}, {56.1, 21 * MiB}}, false, {25, 14}},
    {EncoderInput::losslessJpeg, 9, 9, {{21.4, 17 * MiB}, {58.1, 17 * MiB}},
     {{21.4, 17 * MiB}, {58.1, 17 * MiB}}, false, {40, 20}},
    {EncoderInput::lossless, 1, 4, {{69.2, 8 * MiB}, {80.7, 10 * MiB}},
     {{65.0, 6 * MiB}, {77.2, 4 * MiB}}, false},
    {EncoderInput::lossless, 5, 7, {{69.2, 8 * MiB}, {80.7, 10 * MiB}},
     {{65.0, 6 * MiB}, {77.2, 4 * MiB}}, true},
    {EncoderInput::lossless, 8, 8, {{91.8, 8 * MiB}, {94.4, 8 * MiB}},
     {{91.8, 8 * MiB}, {94.4, 8 * MiB}}, true},
    {EncoderInput::lossless, 9, 9, {{157.0, 8 * MiB}, {168.8, 8 * MiB}},
     {{157.0, 8 * MiB}, {168.8, 8 * MiB}}, true},
    {EncoderInput::compatible, 0, 100, {{7.5, 45 * MiB}, {7.8, 70 * MiB}},
     {{7.5, 45 * MiB}, {7.8, 70 * MiB}}, false},
};
// clang-format on

// cjxl's search for repeated patches (lossy at effort 7 and up, lossless from effort 5) holds a
// few copies of the image and a list of the flat pixels it visits, ten entries of 8 bytes a
// pixel of a flat picture, in a buffer that doubles as it fills: while it is copied into a buffer
// twice as large, the old one is held too (and touched whole, as is the new one's first half).
// So a flat picture's peak climbs in steps: by 1 GiB at 13.4 million pixels, by 2 GiB at 26.8
// million (both measured) and by 4 GiB at 53.7 million (foreseen so; no larger flat picture was
// measured). The list holds only the flat part of a picture, taken here to be its flatness.
EncoderMemory patchSearch(std::int64_t pixels, double flatness) {
  constexpr double kEntriesPerPixel = 10;
  constexpr std::int64_t kEntryBytes = 8;
  const auto entries = std::int64_t(std::ceil(kEntriesPerPixel * double(pixels) * flatness));
  const std::int64_t buffer =
      kEntryBytes * std::int64_t(std::bit_ceil(std::uint64_t(std::max<std::int64_t>(entries, 1))));
  return {MemoryLine{40.3, 8 * MiB}.at(pixels) + buffer,
          MemoryLine{40.5, 8 * MiB}.at(pixels) + buffer + buffer / 2};
}

// Every encoder thread beyond the first has a stack and buffers of its own.
constexpr std::int64_t kPerThread = 16 * MiB;

// How a picture's detail places it between the detailed and the flat end: 1 for the flattest,
// one half for a picture that holds a tenth of a byte a pixel (a sky with a little grain), next
// to nothing for a photograph (a quarter of a byte and more).
constexpr double kHalfFlatDetail = 0.1;  // bytes a pixel

double flatness(const PictureDetail& detail) {
  if (!detail) return 1.0;
  const double relative = std::max(*detail, 0.0) / kHalfFlatDetail;
  return 1.0 / (1.0 + relative * relative);
}

EncoderInput inputOf(const EncoderJob& job) {
  switch (job.mode) {
    case QualityMode::lossless:
      return job.jpegReadDirectly ? EncoderInput::losslessJpeg : EncoderInput::lossless;
    case QualityMode::visual:
    case QualityMode::compact:
      return job.jpegReadDirectly ? EncoderInput::lossyJpeg : EncoderInput::lossy;
    case QualityMode::compatible:
      return EncoderInput::compatible;
  }
  return EncoderInput::lossy;
}

const EncoderRow& rowFor(const EncoderJob& job) {
  const EncoderInput input = inputOf(job);
  const int effort = std::clamp(job.effort, 1, 9);
  const EncoderRow* found = nullptr;
  for (const EncoderRow& row : kEncoderRows) {
    if (row.input != input) continue;
    found = &row;  // the highest efforts' row stands for anything above the table
    if (effort >= row.lowestEffort && effort <= row.highestEffort) break;
  }
  return *found;
}

// The row's peaks for a picture of `flatness` and `detail` with `pixels` pixels.
EncoderMemory rowPeak(const EncoderRow& row, std::int64_t pixels, double flatness, double detail) {
  EncoderMemory flat{row.flat.resident.at(pixels), row.flat.data.at(pixels)};
  if (row.searchesPatches) {
    const EncoderMemory search = patchSearch(pixels, flatness);
    flat = {std::max(flat.resident, search.resident), std::max(flat.data, search.data)};
  }
  const auto between = [flatness](std::int64_t detailed, std::int64_t flat) {
    return std::int64_t(std::ceil(double(detailed) + double(flat - detailed) * flatness));
  };
  const double detailBytes = std::max(detail, 0.0) * double(pixels);
  return {between(row.detailed.resident.at(pixels), flat.resident) +
              std::int64_t(std::ceil(double(row.perDetailByte.resident) * detailBytes)),
          between(row.detailed.data.at(pixels), flat.data) +
              std::int64_t(std::ceil(double(row.perDetailByte.data) * detailBytes))};
}

// Bytes per stored pixel that a decoder holds while it works, for 8-bit samples; `shrinking`
// when the result is smaller than the photo. JPEG and WebP shrink while decoding; PNG, TIFF and
// JPEG XL stream through a shrink in strips; the others hold the whole photo (PPM is mapped
// whole, ImageMagick holds BMP in 16-bit samples, LibRaw develops raw files at full size).
double workingBytes(PhotoKind kind, bool shrinking) {
  switch (kind) {
    case PhotoKind::jpeg:
      return shrinking ? 1.0 : 3.5;
    case PhotoKind::webp:
      return shrinking ? 1.0 : 8.5;
    case PhotoKind::png:
    case PhotoKind::tiff:
      return shrinking ? 1.0 : 3.5;
    case PhotoKind::jxl:
      return shrinking ? 7.0 : 10.0;
    case PhotoKind::pnm:
      return 3.5;
    case PhotoKind::gif:
      return 8.5;
    case PhotoKind::heif:
      return 11.5;
    case PhotoKind::bmp:
      return 18.0;
    case PhotoKind::exr:
      return 16.0;
    case PhotoKind::cameraRaw:
      return 28.0;
  }
  return 28.0;
}

}  // namespace

std::int64_t MemoryLine::at(std::int64_t pixels) const {
  return fixed + std::int64_t(std::ceil(bytesPerPixel * double(std::max<std::int64_t>(pixels, 0))));
}

namespace {

// A row's peaks with what the job adds to them: the rows were measured with 8-bit RGB input and
// one thread; deeper input takes its extra bytes besides, every further thread its own.
EncoderMemory withExtras(const EncoderJob& job, EncoderMemory peak) {
  const std::int64_t deeper =
      std::max(job.bytesPerPixel - 3, 0) * std::max<std::int64_t>(job.pixels, 0);
  const std::int64_t threads = std::max(job.threads - 1, 0) * kPerThread;
  return {peak.resident + deeper, peak.data + deeper + threads};
}

}  // namespace

EncoderMemory encoderMemory(const EncoderJob& job) {
  return withExtras(job,
                    rowPeak(rowFor(job), std::max<std::int64_t>(job.pixels, 0),
                            job.flattest ? 1.0 : flatness(job.detail), job.detail.value_or(0.0)));
}

std::int64_t encoderMemoryLimit(const EncoderJob& job, std::int64_t budget) {
  // The picture's detail read from its file stands (it cannot hold more than its bytes); its
  // flatness may be anything.
  const std::int64_t pixels = std::max<std::int64_t>(job.pixels, 0);
  const double detail = job.detail.value_or(0.0);
  const EncoderMemory a = withExtras(job, rowPeak(rowFor(job), pixels, 1.0, detail));
  const EncoderMemory b = withExtras(job, rowPeak(rowFor(job), pixels, 0.0, detail));
  const EncoderMemory hungriest{std::max(a.resident, b.resident), std::max(a.data, b.data)};
  // The limit is on private memory, which runs ahead of the resident memory that the budget
  // counts: by the hungriest picture's ratio of the two.
  const double privatePerResident =
      double(hungriest.data) / double(std::max<std::int64_t>(hungriest.resident, 1));
  const auto budgetAsPrivate =
      std::int64_t(double(std::max<std::int64_t>(budget, 0)) * std::max(privatePerResident, 1.0));
  return std::min(hungriest.data + hungriest.data / 2, budgetAsPrivate) + 64 * MiB;
}

std::optional<int> effortWithin(const EncoderJob& job, std::int64_t budget) {
  if (job.mode == QualityMode::compatible) {
    if (encoderMemory(job).resident > budget) return std::nullopt;
    return job.effort;
  }
  EncoderJob lower = job;
  for (lower.effort = std::clamp(job.effort, 1, 9); lower.effort >= 1; --lower.effort) {
    if (encoderMemory(lower).resident <= budget) return lower.effort;
  }
  return std::nullopt;
}

PictureDetail pictureDetail(const std::filesystem::path& file, std::int64_t pixels) {
  // Evenly spread pieces of the file; a small file is read whole.
  constexpr std::int64_t kPieces = 8;
  constexpr std::int64_t kPieceBytes = 32 * 1024;
  std::ifstream stream(file, std::ios::binary);
  std::error_code error;
  const auto size = std::int64_t(std::filesystem::file_size(file, error));
  if (!stream || error || pixels <= 0) return std::nullopt;
  const std::int64_t pieces = size <= kPieces * kPieceBytes ? 1 : kPieces;
  const std::int64_t pieceBytes = pieces == 1 ? size : kPieceBytes;
  std::vector<char> piece(std::size_t(std::max<std::int64_t>(pieceBytes, 1)));
  std::int64_t read = 0;
  std::int64_t squeezed = 0;
  for (std::int64_t i = 0; i < pieces; ++i) {
    const std::int64_t offset = pieces == 1 ? 0 : (size - pieceBytes) * i / (pieces - 1);
    stream.seekg(offset);
    stream.read(piece.data(), std::streamsize(pieceBytes));
    const auto count = std::int64_t(stream.gcount());
    if (count <= 0) return std::nullopt;
    read += count;
    squeezed += qCompress(reinterpret_cast<const uchar*>(piece.data()), qsizetype(count), 1).size();
  }
  return double(squeezed) / double(read) * double(size) / double(pixels);
}

std::int64_t decodeMemory(PhotoKind kind, std::int64_t pixels, int sampleBytes,
                          std::int64_t outputPixels, DecodeInto into) {
  pixels = std::max<std::int64_t>(pixels, 0);
  outputPixels = std::clamp<std::int64_t>(outputPixels, 0, pixels);
  // Deeper samples take more room in the decoders that hold them as stored.
  const bool asStored = kind == PhotoKind::png || kind == PhotoKind::tiff || kind == PhotoKind::pnm;
  const double depth = asStored ? std::max(sampleBytes, 1) : 1;
  // Bitmaps are shrunk while they load (PNG and TIFF through a shrink in strips); the PNG of a
  // conversion comes from the whole photo, except that JPEG and WebP decode at a fraction.
  const bool shrinking =
      outputPixels < pixels &&
      (into == DecodeInto::bitmap || kind == PhotoKind::jpeg || kind == PhotoKind::webp);
  const double working = workingBytes(kind, shrinking) * depth;
  // A bitmap is made once by libvips and once more as Nimbra's own copy, four bytes a pixel
  // each; a PNG is written in strips.
  const double output = into == DecodeInto::bitmap ? 8.0 * double(outputPixels) : 0.0;
  return 16 * MiB + std::int64_t(std::ceil(working * double(pixels) + output));
}

std::int64_t physicalMemory() {
  static const std::int64_t bytes =
      std::int64_t(::sysconf(_SC_PHYS_PAGES)) * std::int64_t(::sysconf(_SC_PAGE_SIZE));
  return bytes;
}

namespace {

// A limit file's value in bytes; none for "max", for the huge value that cgroup v1 writes for no
// limit, and for anything unreadable.
std::optional<std::int64_t> limitIn(const std::filesystem::path& file) {
  std::ifstream stream(file);
  std::string text;
  if (!(stream >> text) || text == "max") return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  if (value >= (std::int64_t(1) << 62)) return std::nullopt;
  return value;
}

// The smallest limit in `file` of the group `group` and of every group above it, up to `root`.
std::optional<std::int64_t> smallestLimitUp(const std::filesystem::path& root,
                                            const std::string& group, const char* file) {
  // The group is the kernel's absolute path below the hierarchy's mount; never above it.
  std::filesystem::path relative = std::filesystem::path(group).lexically_normal().relative_path();
  if (!relative.empty() && *relative.begin() == "..") return std::nullopt;
  std::optional<std::int64_t> smallest;
  for (;;) {
    if (const auto limit = limitIn(root / relative / file))
      smallest = std::min(smallest.value_or(*limit), *limit);
    if (relative.empty()) break;
    relative = relative.parent_path();
  }
  return smallest;
}

}  // namespace

std::optional<std::int64_t> cgroupMemoryLimit(const std::filesystem::path& selfCgroup,
                                              const std::filesystem::path& cgroupRoot) {
  std::ifstream stream(selfCgroup);
  std::optional<std::int64_t> smallest;
  // Each line is "hierarchy:controllers:group"; hierarchy 0 with no controllers is cgroup v2.
  for (std::string line; std::getline(stream, line);) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string hierarchy = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string group = line.substr(second + 1);
    std::optional<std::int64_t> limit;
    if (hierarchy == "0" && controllers.empty()) {
      limit = smallestLimitUp(cgroupRoot, group, "memory.max");
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      limit = smallestLimitUp(cgroupRoot / "memory", group, "memory.limit_in_bytes");
    }
    if (limit) smallest = std::min(smallest.value_or(*limit), *limit);
  }
  return smallest;
}

std::int64_t totalMemory() {
  static const std::int64_t bytes = [] {
    const auto limit = cgroupMemoryLimit();
    return limit ? std::min(*limit, physicalMemory()) : physicalMemory();
  }();
  return bytes;
}

std::optional<std::int64_t> availableMemory(const std::filesystem::path& meminfo) {
  std::ifstream stream(meminfo);
  for (std::string line; std::getline(stream, line);) {
    std::istringstream fields(line);
    std::string name;
    std::int64_t kibibytes = 0;
    if (fields >> name >> kibibytes && name == "MemAvailable:") return kibibytes * 1024;
  }
  return std::nullopt;
}

std::int64_t usableMemory(std::int64_t total) { return total / 4 * 3; }

std::int64_t previewMemoryLimit(std::int64_t total) { return usableMemory(total) / 64; }

std::int64_t comparisonMemoryLimit(std::int64_t total) { return usableMemory(total) / 8; }

std::int64_t conversionMemoryBudget(std::int64_t total) {
  return usableMemory(total) - 5 * previewMemoryLimit(total) - comparisonMemoryLimit(total);
}

}  // namespace JXLConverter
