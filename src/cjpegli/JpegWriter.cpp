/*
 * Encodes 8-bit grey or RGB pixels into an in-memory JPEG through libjpeg, with quantisation
 * tables scaled from the Annex K bases at a fractional quality. writeJpeg installs an error
 * manager whose exit handler jumps back into compress, which creates the compressor, sets tables,
 * sampling and scans, writes the ICC profile and then pulls pixels from a libvips region in
 * strips. writeSmallestJpeg encodes twice and keeps the smaller result. Failures from libjpeg or
 * libvips come back as text in the result, never as an exception.
 */
#include "JpegWriter.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using QuantTable = std::array<unsigned int, 64>;

// ITU-T T.81 Annex K, in natural order.
// clang-format off
constexpr QuantTable kLuminance{
    16, 11, 10, 16, 24,  40,  51,  61,
    12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,
    14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,
    24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99};
constexpr QuantTable kChrominance{
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99};
// clang-format on

// libjpeg's jpeg_quality_scaling and jpeg_add_quant_table, with a fractional quality: at whole
// qualities the tables equal libjpeg's own, bit for bit.
QuantTable scaled(const QuantTable& base, double quality) {
  // Worked example: quality 75 gives percent 50, so base 16 becomes floor((16·50+50)/100) = 8;
  // quality 25 gives percent 200, so 16 becomes 32.
  quality = std::clamp(quality, 1.0, 100.0);
  // libjpeg divides in integers below 50.
  const double percent = quality < 50 ? std::floor(5000 / quality) : 200 - 2 * quality;
  QuantTable table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Entries stay within 1 to 255, the range of 8-bit baseline tables.
    table[i] = unsigned(std::clamp(std::floor((base[i] * percent + 50) / 100), 1.0, 255.0));
  }
  return table;
}

// The library struct must stay the first member: leave casts the err pointer, which points at it,
// back to the whole ErrorManager.
struct ErrorManager {
  jpeg_error_mgr library;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's exit: the message is formatted into the struct, and control returns
// to the setjmp in compress, which then reports failure.
[[noreturn]] void leave(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings and trace messages are dropped.
void silence(j_common_ptr, int) {}

void configure(jpeg_compress_struct& info, const vips::VImage& image, const JpegSettings& settings,
               Scans scans) {
  info.image_width = JDIMENSION(image.width());
  info.image_height = JDIMENSION(image.height());
  info.input_components = image.bands();
  info.in_color_space = image.bands() == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  info.optimize_coding = TRUE;
  const QuantTable luma = scaled(kLuminance, settings.quality);
  // The tables are already scaled, so they are passed at scale 100 and libjpeg keeps their values.
  jpeg_add_quant_table(&info, 0, luma.data(), 100, TRUE);
  if (image.bands() == 3) {
    const QuantTable chroma = scaled(kChrominance, settings.quality);
    jpeg_add_quant_table(&info, 1, chroma.data(), 100, TRUE);
    // The chroma components stay at 1×1: the factors are relative to the largest.
    const int factor = settings.sampling == ChromaSampling::halved ? 2 : 1;
    // Only the luma component gets 2×2 when halving; the chroma components stay 1×1, which gives
    // 4:2:0.
    info.comp_info[0].h_samp_factor = factor;
    info.comp_info[0].v_samp_factor = factor;
  }
  if (scans == Scans::progressive) jpeg_simple_progression(&info);
}

// Everything between the jump target and the end touches only what was set up before it.
bool compress(jpeg_compress_struct& info, ErrorManager& errors, const vips::VImage& image,
              const vips::VRegion& region, std::string_view iccProfile,
              const JpegSettings& settings, Scans scans, unsigned char** buffer,
              unsigned long* size, std::string& vipsError) {
  // After a jump from leave this returns false; writeJpeg still destroys the compressor and frees
  // the buffer.
  if (setjmp(errors.jump)) return false;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  configure(info, image, settings, scans);
  jpeg_start_compress(&info, TRUE);
  if (!iccProfile.empty()) {
    jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(iccProfile.data()),
                           unsigned(iccProfile.size()));
  }
  // Rows are fetched 64 at a time; for a height of 150 the strips hold 64, 64 and 22 rows.
  constexpr int kStrip = 64;
  while (info.next_scanline < info.image_height) {
    const int top = int(info.next_scanline);
    const int rows = std::min(kStrip, image.height() - top);
    try {
      // A libvips failure is caught here and reported in place of libjpeg's message; the
      // compression is left unfinished.
      region.prepare(0, top, image.width(), rows);
    } catch (const vips::VError& error) {
      vipsError = error.what();
      return false;
    }
    for (int row = 0; row < rows; ++row) {
      JSAMPROW line = region.addr(0, top + row);
      jpeg_write_scanlines(&info, &line, 1);
    }
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

JpegResult writeJpeg(const vips::VImage& image, std::string_view iccProfile,
                     const JpegSettings& settings, Scans scans) {
  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.library);
  errors.library.error_exit = leave;
  errors.library.emit_message = silence;
  const vips::VRegion region = image.region();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  JpegResult result;
  std::string vipsError;
  if (compress(info, errors, image, region, iccProfile, settings, scans, &buffer, &size,
               vipsError)) {
    result.bytes.assign(reinterpret_cast<const char*>(buffer), size);
  } else {
    // The libvips error, when there is one, wins over the libjpeg message.
    result.error = vipsError.empty() ? std::string(errors.message) : vipsError;
  }
  jpeg_destroy_compress(&info);
  // The buffer that jpeg_mem_dest allocated belongs to the caller once compression ends.
  std::free(buffer);
  return result;
}

JpegResult writeSmallestJpeg(const vips::VImage& image, std::string_view iccProfile,
                             const JpegSettings& settings) {
  JpegResult sequential = writeJpeg(image, iccProfile, settings, Scans::sequential);
  if (!sequential.error.empty()) return sequential;
  JpegResult progressive = writeJpeg(image, iccProfile, settings, Scans::progressive);
  // A tie or a failed progressive encode keeps the sequential one.
  if (!progressive.error.empty() || progressive.bytes.size() >= sequential.bytes.size()) {
    return sequential;
  }
  return progressive;
}
