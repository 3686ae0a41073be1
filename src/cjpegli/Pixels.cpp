#include "Pixels.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

using vips::VImage;

std::optional<VImage> load(const std::filesystem::path& file) {
  const auto options = [] { return VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED); };
  try {
    // The source form never reads "[options]" out of a file name.
    return VImage::new_from_source(vips::VSource::new_from_file(file.c_str()), "", options());
  } catch (const vips::VError&) {
  }
  // Kinds without a source loader (BMP through ImageMagick) have a buffer one.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return std::nullopt;
  try {
    return VImage::new_from_buffer(bytes.data(), bytes.size(), "", options()).copy_memory();
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

bool isGrey(const VImage& image) {
  const auto interpretation = image.interpretation();
  return interpretation == VIPS_INTERPRETATION_B_W || interpretation == VIPS_INTERPRETATION_GREY16;
}

VImage prepare(VImage image) {
  if (image.get_typeof(VIPS_META_ICC_NAME)) {
    try {
      image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
    } catch (const vips::VError&) {
      // A broken profile: the pixels are taken as sRGB.
    }
  }
  if ((image.format() == VIPS_FORMAT_FLOAT || image.format() == VIPS_FORMAT_DOUBLE) &&
      (image.interpretation() == VIPS_INTERPRETATION_sRGB ||
       image.interpretation() == VIPS_INTERPRETATION_B_W) &&
      image.bands() >= 3) {
    // Floating-point photos (PFM) hold linear light from 0 to 1.
    image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
  }
  const bool grey = isGrey(image) && image.bands() <= 2;
  const auto target = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  if (image.interpretation() != target) image = image.colourspace(target);
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  if (image.bands() == 2 || image.bands() == 4) {
    image = image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
  }
  if (image.bands() > 3) image = image.extract_band(0, VImage::option()->set("n", 3));
  return image.cast(VIPS_FORMAT_UCHAR);
}

}  // namespace

std::optional<Pixels> loadPixels(const std::filesystem::path& file) {
  const auto image = load(file);
  if (!image) return std::nullopt;
  constexpr const char* subsampling = "jpeg-chroma-subsample";
  try {
    return Pixels{.image = prepare(*image),
                  .chromaHalved = image->get_typeof(subsampling) != 0 &&
                                  std::string(image->get_string(subsampling)) != "4:4:4"};
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}
