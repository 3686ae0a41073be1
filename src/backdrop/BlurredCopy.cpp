#include "BlurredCopy.h"

#include <algorithm>
#include <vips/vips8>

#include "ImageLibraries.h"

namespace BlurredCopy {

std::optional<JXLConverter::Bitmap> make(const JXLConverter::Bitmap& photo) {
  using vips::VImage;
  const std::size_t bytes = std::size_t(photo.width) * std::size_t(photo.height) * 4;
  if (photo.width <= 0 || photo.height <= 0 || photo.rgba.size() != bytes) return std::nullopt;
  try {
    JXLConverter::detail::initialiseImageLibraries();
    VImage image = VImage::new_from_memory(const_cast<std::uint8_t*>(photo.rgba.data()), bytes,
                                           photo.width, photo.height, 4, VIPS_FORMAT_UCHAR);
    image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));

    // A box filter is enough before a blur this wide, and far cheaper than a resampling
    // kernel. Each step is made in memory before the next: the blur reads every pixel many
    // times, and libvips would otherwise compute the steps before it again for every read.
    const double factor = double(std::max(photo.width, photo.height)) / longSide;
    if (factor > 1.0) image = image.shrink(factor, factor).copy_memory();
    const int width = image.width();
    const int height = image.height();
    // Sigma in the copy's pixels: the copy covers the reference window as the backdrop covers
    // the window, `cover` points per pixel.
    const double cover = std::max(referenceWidth / width, referenceHeight / height);
    const double sigma = radius / cover;

    // The edge pixels are repeated outwards before blurring, so that the border keeps its
    // colour instead of fading into the black beyond it.
    const int margin = int(sigma * 3) + 1;
    image = image
                .embed(margin, margin, width + 2 * margin, height + 2 * margin,
                       VImage::option()->set("extend", VIPS_EXTEND_COPY))
                .copy_memory()
                .gaussblur(sigma)
                .crop(margin, margin, width, height);

    std::size_t size = 0;
    void* pixels = image.write_to_memory(&size);
    JXLConverter::Bitmap blurred{image.width(), image.height(), {}};
    blurred.rgba.assign(static_cast<std::uint8_t*>(pixels),
                        static_cast<std::uint8_t*>(pixels) + size);
    g_free(pixels);
    return blurred;
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

}  // namespace BlurredCopy
