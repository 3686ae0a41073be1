/*
 * Reads camera raw files through LibRaw. rawProperties opens only the header for size and
 * orientation, while decodeRaw opens the file again, sets LibRaw's development options, develops
 * the image and hands a copy to libvips. Both go through openRaw, which gives a heap-held LibRaw,
 * or nothing when the file cannot be opened or reports an empty size.
 */
#include "RawDecoder.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <memory>

#include "ImageLibraries.h"

namespace JXLConverter::detail {
namespace {

// LibRaw's flip code (dcraw's) as the EXIF orientation it stands for.
int exifOrientation(int flip) {
  // Flip values outside 1 to 7, including 0, map to 1 (upright); for example, flip 5 gives EXIF 8
  // and flip 3 gives 3.
  switch (flip) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 3;
    case 4:
      return 5;
    case 5:
      return 8;
    case 6:
      return 6;
    case 7:
      return 7;
    default:
      return 1;
  }
}

// LibRaw holds several hundred kilobytes of state: never on a worker thread's stack.
std::unique_ptr<LibRaw> openRaw(const std::filesystem::path& file) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  if (raw->open_file(file.c_str()) != LIBRAW_SUCCESS) return nullptr;
  // A file LibRaw opens but whose size is zero counts as unopenable, so callers never receive a
  // 0×0 image.
  if (raw->imgdata.sizes.width < 1 || raw->imgdata.sizes.height < 1) return nullptr;
  return raw;
}

}  // namespace

std::optional<ImageProperties> rawProperties(const std::filesystem::path& file) {
  const auto raw = openRaw(file);
  if (!raw) return std::nullopt;
  const auto& sizes = raw->imgdata.sizes;
  ImageProperties properties{sizes.width, sizes.height, exifOrientation(sizes.flip),
                             PhotoKind::cameraRaw};
  properties.sampleBytes = 2;  // developed in 16 bits for the encoders
  return properties;
}

std::optional<vips::VImage> decodeRaw(const std::filesystem::path& file, RawDecodeOptions options) {
  initialiseImageLibraries();
  const auto raw = openRaw(file);
  if (!raw) return std::nullopt;
  auto& params = raw->imgdata.params;
  const int longest = std::max(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
  // Half size is used only when half the longest side still covers maxPixels: with a longest side
  // of 6000, maxPixels 1920 gives 3840 ≤ 6000 and decodes at half size, while maxPixels 3840 gives
  // 7680 and decodes at full size.
  params.half_size = options.maxPixels > 0 && options.maxPixels * 2 <= longest;
  params.use_camera_wb = 1;
  params.output_color = 1;  // sRGB
  params.output_bps = options.sixteenBit ? 16 : 8;
  if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS) {
    return std::nullopt;
  }
  int error = LIBRAW_SUCCESS;
  // The deleter hands the memory image back to LibRaw's own release function on every return
  // below.
  std::unique_ptr<libraw_processed_image_t, decltype(&LibRaw::dcraw_clear_mem)> developed(
      raw->dcraw_make_mem_image(&error), &LibRaw::dcraw_clear_mem);
  if (!developed || error != LIBRAW_SUCCESS || developed->type != LIBRAW_IMAGE_BITMAP) {
    return std::nullopt;
  }
  const bool sixteen = developed->bits == 16;
  try {
    // A copy: LibRaw's buffer is freed when this function returns.
    VipsImage* copied = vips_image_new_from_memory_copy(
        developed->data, developed->data_size, developed->width, developed->height,
        developed->colors, sixteen ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
    if (!copied) throw vips::VError();
    vips::VImage image(copied);
    // A one-colour result is repeated into three bands, so callers always receive RGB.
    if (developed->colors == 1) {
      image = image.bandjoin(image).bandjoin(image);
    }
    return image.copy(vips::VImage::option()->set(
        "interpretation", sixteen ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

}  // namespace JXLConverter::detail
