#include "MemoryModel.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace JXLConverter {
namespace {

constexpr std::int64_t MiB = std::int64_t(1) << 20;

// One row of the conversion table at one effort: the child's resident and private writable
// peaks, fitted to photographs of 1 to 36 million pixels in 8-bit RGB (gradients under
// sensor-like noise) with one encoder thread. cjxl's memory depends on the picture as well as
// on its size: noisier photos take less (down to 0.6 times), flat pictures more (up to 2.2
// times; see encoderMemoryLimit). Visual and compact take the same memory.
struct EncoderRow {
  MemoryLine resident;
  MemoryLine data;
};

// cjxl at efforts up to 7, and at 8 and above (where it searches with Butteraugli, which holds
// several more copies of the image).
//
// A JPEG kept exactly is held as its coefficients, so the peak follows how much detail the JPEG
// stores rather than its size alone: 20 bytes a pixel at effort 7 for a flat picture, 24 to 28
// for camera JPEGs of quality 85 to 90, 33 for sensor noise at quality 98 (40 at effort 9).
// The resident line sits at camera JPEGs; the private line keeps the noisiest, so that the
// child's hard limit never comes near a legitimate photo.
constexpr EncoderRow kLosslessJpeg[2] = {{{27.0, 10 * MiB}, {64.9, 16 * MiB}},
                                         {{33.0, 12 * MiB}, {74.0, 8 * MiB}}};
constexpr EncoderRow kLossless[2] = {{{108.8, 17 * MiB}, {111.0, 26 * MiB}},
                                     {{163.0, 32 * MiB}, {169.0, 55 * MiB}}};
constexpr EncoderRow kLossyJpeg[2] = {{{80.4, 9 * MiB}, {100.9, 12 * MiB}},
                                      {{275.0, 27 * MiB}, {284.6, 25 * MiB}}};
constexpr EncoderRow kLossy[2] = {{{82.4, 9 * MiB}, {103.0, 11 * MiB}},
                                  {{277.0, 27 * MiB}, {286.6, 25 * MiB}}};
// Nimbra's own cjpegli (libvips' JPEG writer), which has no effort. libvips holds a photo of up
// to 100 MB whole and streams larger ones, so the line is within 20 % of every measured peak.
constexpr EncoderRow kCompatible = {{7.5, 45 * MiB}, {7.8, 70 * MiB}};

// Every encoder thread beyond the first has a stack and buffers of its own.
constexpr std::int64_t kPerThread = 16 * MiB;

const EncoderRow& rowFor(const EncoderJob& job) {
  const int slow = job.effort >= 8 ? 1 : 0;
  switch (job.mode) {
    case QualityMode::lossless:
      return job.jpegReadDirectly ? kLosslessJpeg[slow] : kLossless[slow];
    case QualityMode::visual:
    case QualityMode::compact:
      return job.jpegReadDirectly ? kLossyJpeg[slow] : kLossy[slow];
    case QualityMode::compatible:
      return kCompatible;
  }
  return kLossy[slow];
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

EncoderMemory encoderMemory(const EncoderJob& job) {
  const EncoderRow& row = rowFor(job);
  // The rows were measured with 8-bit RGB input; deeper input takes its extra bytes besides.
  const std::int64_t deeper = std::max(job.bytesPerPixel - 3, 0) * std::max<std::int64_t>(job.pixels, 0);
  const std::int64_t threads = std::max(job.threads - 1, 0) * kPerThread;
  return {row.resident.at(job.pixels) + deeper, row.data.at(job.pixels) + deeper + threads};
}

std::int64_t encoderMemoryLimit(const EncoderMemory& need, std::int64_t budget) {
  return std::min(need.data * 5 / 2 + 64 * MiB, budget);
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
  const bool shrinking = outputPixels < pixels &&
                         (into == DecodeInto::bitmap || kind == PhotoKind::jpeg ||
                          kind == PhotoKind::webp);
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

std::int64_t usableMemory(std::int64_t physical) { return physical / 4 * 3; }

std::int64_t previewMemoryLimit(std::int64_t physical) { return usableMemory(physical) / 64; }

std::int64_t comparisonMemoryLimit(std::int64_t physical) { return usableMemory(physical) / 8; }

std::int64_t conversionMemoryBudget(std::int64_t physical) {
  return usableMemory(physical) - 5 * previewMemoryLimit(physical) -
         comparisonMemoryLimit(physical);
}

}  // namespace JXLConverter
