#include "BlurredCopy.h"

#include <algorithm>
#include <cmath>
#include <vips/vips8>

#include "ImageLibraries.h"

namespace BlurredCopy {

namespace {

using vips::VImage;

VImage fromBitmap(const JXLConverter::Bitmap& bitmap) {
  const std::size_t bytes = std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4;
  VImage image = VImage::new_from_memory(const_cast<std::uint8_t*>(bitmap.rgba.data()), bytes,
                                         bitmap.width, bitmap.height, 4, VIPS_FORMAT_UCHAR);
  return image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

JXLConverter::Bitmap toBitmap(const VImage& image) {
  std::size_t size = 0;
  void* pixels = image.write_to_memory(&size);
  JXLConverter::Bitmap bitmap{image.width(), image.height(), {}};
  bitmap.rgba.assign(static_cast<std::uint8_t*>(pixels), static_cast<std::uint8_t*>(pixels) + size);
  g_free(pixels);
  return bitmap;
}

bool isValid(const JXLConverter::Bitmap& bitmap) {
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.rgba.size() == std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4;
}

// Points per pixel of a picture of `width` × `height` pixels that covers an area.
double coverScale(int width, int height, double areaWidth, double areaHeight) {
  return std::max(areaWidth / width, areaHeight / height);
}

}  // namespace

std::optional<JXLConverter::Bitmap> make(const JXLConverter::Bitmap& photo) {
  if (!isValid(photo)) return std::nullopt;
  try {
    JXLConverter::detail::initialiseImageLibraries();
    VImage image = fromBitmap(photo);

    // A box filter is enough before a blur this wide, and far cheaper than a resampling
    // kernel. Each step is made in memory before the next: the blur reads every pixel many
    // times, and libvips would otherwise compute the steps before it again for every read.
    const double factor = double(std::max(photo.width, photo.height)) / longSide;
    if (factor > 1.0) image = image.shrink(factor, factor).copy_memory();
    const int width = image.width();
    const int height = image.height();
    // Sigma in the copy's pixels: the copy covers the reference window as the backdrop covers
    // the window.
    const double sigma = radius / coverScale(width, height, referenceWidth, referenceHeight);

    // The edge pixels are repeated outwards before blurring, so that the border keeps its
    // colour instead of fading into the black beyond it.
    const int margin = int(sigma * 3) + 1;
    image = image
                .embed(margin, margin, width + 2 * margin, height + 2 * margin,
                       VImage::option()->set("extend", VIPS_EXTEND_COPY))
                .copy_memory()
                .gaussblur(sigma)
                .crop(margin, margin, width, height);

    return toBitmap(image);
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

std::optional<JXLConverter::Bitmap> soften(const JXLConverter::Bitmap& copy, double radius,
                                           double width, double height) {
  if (!isValid(copy) || width <= 0 || height <= 0) return std::nullopt;
  try {
    JXLConverter::detail::initialiseImageLibraries();
    VImage image = fromBitmap(copy).shrink(2, 2).copy_memory();
    // The blur wanted, in the half-size copy's pixels, less the blur it already has (blurs
    // add up as the squares of their sigmas).
    const double wanted = radius / coverScale(image.width(), image.height(), width, height);
    const double has = BlurredCopy::radius / coverScale(image.width(), image.height(),
                                                        referenceWidth, referenceHeight);
    const double sigma = std::sqrt(std::max(wanted * wanted - has * has, 0.25));
    // Transparent beyond the border, blurred with its colours weighted by their opacity.
    const int margin = int(sigma * 3) + 1;
    image = image.premultiply()
                .embed(margin, margin, image.width() + 2 * margin, image.height() + 2 * margin)
                .copy_memory()
                .gaussblur(sigma)
                .crop(margin, margin, image.width(), image.height())
                .unpremultiply()
                .cast(VIPS_FORMAT_UCHAR);
    return toBitmap(image);
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

}  // namespace BlurredCopy
