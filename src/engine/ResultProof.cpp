#include "ResultProof.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "ImageLibraries.h"
#include "Texts.h"
#include "Vocabulary.h"

namespace JXLConverter {

namespace {

using Bytes = std::vector<std::uint8_t>;

ConversionError undecodable() {
  return ConversionError::encoderFailed(
      localised("ResultProof", QT_TRANSLATE_NOOP("ResultProof",
                                                 "O resultado não pôde ser descodificado; o "
                                                 "original foi mantido")));
}

ConversionError notTheOriginal() {
  return ConversionError::encoderFailed(
      localised("ResultProof", QT_TRANSLATE_NOOP("ResultProof",
                                                 "O JPEG reconstruído a partir do resultado não é "
                                                 "igual ao original; o original foi mantido")));
}

std::optional<Bytes> readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The pixels are decoded and dropped row by row: decoding them is the proof, keeping them is not.
void dropPixels(void*, size_t, size_t, size_t, const void*) {}

struct JxlDecoding {
  bool decoded = false;
  std::optional<Bytes> rebuiltJpeg;  // when asked for and the file carries one
};

// Decodes every frame of a JPEG XL file to the last pixel. With `rebuildJpeg`, a file that
// carries a transcoded JPEG rebuilds that JPEG instead: the decoder then restores it from its
// coefficients, which reads the whole codestream as well.
JxlDecoding decodeJxl(const Bytes& file, int threads, bool rebuildJpeg) {
  JxlDecoding outcome;
  const auto decoder = JxlDecoderMake(nullptr);
  if (!decoder) return outcome;
  JxlDecoder* dec = decoder.get();
  JxlThreadParallelRunnerPtr runner;
  if (threads > 1) {
    runner = JxlThreadParallelRunnerMake(nullptr, static_cast<size_t>(threads));
    if (!runner ||
        JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
      return outcome;
  }
  int events = JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE;
  if (rebuildJpeg) events |= JXL_DEC_JPEG_RECONSTRUCTION;
  if (JxlDecoderSubscribeEvents(dec, events) != JXL_DEC_SUCCESS) return outcome;
  // Turning the pixels upright would prove nothing more.
  JxlDecoderSetKeepOrientation(dec, JXL_TRUE);
  if (JxlDecoderSetInput(dec, file.data(), file.size()) != JXL_DEC_SUCCESS) return outcome;
  JxlDecoderCloseInput(dec);

  JxlBasicInfo info{};
  Bytes jpeg;
  size_t jpegSize = 0;
  for (;;) {
    switch (JxlDecoderProcessInput(dec)) {
      case JXL_DEC_BASIC_INFO:
        if (JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS) return outcome;
        break;
      case JXL_DEC_JPEG_RECONSTRUCTION:
        jpeg.resize(std::max<size_t>(file.size() * 2, 1 << 16));
        if (JxlDecoderSetJPEGBuffer(dec, jpeg.data(), jpeg.size()) != JXL_DEC_SUCCESS)
          return outcome;
        break;
      case JXL_DEC_JPEG_NEED_MORE_OUTPUT: {
        const size_t used = jpeg.size() - JxlDecoderReleaseJPEGBuffer(dec);
        jpeg.resize(jpeg.size() * 2);
        if (JxlDecoderSetJPEGBuffer(dec, jpeg.data() + used, jpeg.size() - used) != JXL_DEC_SUCCESS)
          return outcome;
        break;
      }
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        const JxlPixelFormat format{info.num_color_channels + (info.alpha_bits > 0 ? 1u : 0u),
                                    JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        if (JxlDecoderSetImageOutCallback(dec, &format, dropPixels, nullptr) != JXL_DEC_SUCCESS)
          return outcome;
        break;
      }
      case JXL_DEC_FULL_IMAGE:
        if (!jpeg.empty()) jpegSize = jpeg.size() - JxlDecoderReleaseJPEGBuffer(dec);
        break;
      case JXL_DEC_SUCCESS:
        outcome.decoded = true;
        if (!jpeg.empty()) {
          jpeg.resize(jpegSize);
          outcome.rebuiltJpeg = std::move(jpeg);
        }
        return outcome;
      default:  // an error, or input that ends too early
        return outcome;
    }
  }
}

bool decodesAsJpeg(const std::filesystem::path& file) {
  detail::initialiseImageLibraries();
  try {
    // Any warning of the JPEG decoder means damaged data: a result must have none.
    const auto image =
        vips::VImage::jpegload(file.c_str(), vips::VImage::option()
                                                 ->set("fail_on", VIPS_FAIL_ON_WARNING)
                                                 ->set("access", VIPS_ACCESS_SEQUENTIAL));
    image.avg();  // reads every pixel
    return true;
  } catch (const vips::VError&) {
    return false;
  }
}

}  // namespace

Expected<void> proveResult(const std::filesystem::path& result,
                           const std::filesystem::path& original, const ProofOptions& options) {
  if (lowerExtension(result) != "jxl") {
    if (!decodesAsJpeg(result)) return undecodable();
    return options.rebuildsOriginal ? Expected<void>(notTheOriginal()) : Expected<void>();
  }
  const auto file = readAll(result);
  if (!file) return undecodable();
  const JxlDecoding decoding = decodeJxl(*file, options.threads, options.rebuildsOriginal);
  if (!decoding.decoded) return undecodable();
  if (!options.rebuildsOriginal) return {};
  if (!decoding.rebuiltJpeg || readAll(original) != decoding.rebuiltJpeg) return notTheOriginal();
  return {};
}

}  // namespace JXLConverter
