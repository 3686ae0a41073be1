#include "Pixels.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "ColourProfiles.h"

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
  return (interpretation == VIPS_INTERPRETATION_B_W ||
          interpretation == VIPS_INTERPRETATION_GREY16) &&
         image.bands() <= 2;
}

bool isRGB(const VImage& image) {
  const auto interpretation = image.interpretation();
  return (interpretation == VIPS_INTERPRETATION_sRGB ||
          interpretation == VIPS_INTERPRETATION_RGB16) &&
         image.bands() >= 3;
}

// 8- or 16-bit RGB or grey: values that a profile of an RGB or grey space can describe.
bool holdsDeviceValues(const VImage& image) {
  const bool integers = image.format() == VIPS_FORMAT_UCHAR || image.format() == VIPS_FORMAT_USHORT;
  return integers && (isGrey(image) || isRGB(image));
}

bool isHeif(const VImage& image) {
  return image.get_typeof(VIPS_META_LOADER) &&
         std::string_view(image.get_string(VIPS_META_LOADER)).starts_with("heifload");
}

// The profile of the photo's own colour space when its stored values can stay as they are.
std::optional<std::string> ownSpaceProfile(const VImage& image, const std::filesystem::path& file) {
  if (!holdsDeviceValues(image)) return std::nullopt;
  const bool grey = isGrey(image);
  if (image.get_typeof(VIPS_META_ICC_NAME)) {
    std::size_t size = 0;
    const void* profile = image.get_blob(VIPS_META_ICC_NAME, &size);
    return embeddableProfile(std::string_view(static_cast<const char*>(profile), size),
                             grey ? ColourModel::grey : ColourModel::rgb);
  }
  if (!grey && isHeif(image)) return statedSpaceProfile(file);
  return std::nullopt;
}

VImage flattenedOntoWhite(VImage image) {
  if (image.bands() == 2 || image.bands() == 4) {
    image = image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
  }
  if (image.bands() > 3) image = image.extract_band(0, VImage::option()->set("n", 3));
  return image.cast(VIPS_FORMAT_UCHAR);
}

// The stored values, in 8 bits.
VImage inOwnSpace(VImage image) {
  if (image.format() == VIPS_FORMAT_USHORT) {
    image = image.cast(VIPS_FORMAT_UCHAR, VImage::option()->set("shift", true));
  }
  // 8-bit values, so that flattening takes 255 as opaque.
  image = image.copy(VImage::option()->set(
      "interpretation", isGrey(image) ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB));
  return flattenedOntoWhite(image);
}

VImage inSRGB(VImage image) {
  // RGB or grey values come here only with a profile that is of no use (ownSpaceProfile): one
  // of another kind of space would turn them into nonsense (a grey one makes a colour photo
  // grey), so they are taken as sRGB, as those of a photo without a profile are.
  if (image.get_typeof(VIPS_META_ICC_NAME) && !holdsDeviceValues(image)) {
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
  const auto target = isGrey(image) ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  if (image.interpretation() != target) image = image.colourspace(target);
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  return flattenedOntoWhite(image);
}

}  // namespace

std::optional<Pixels> loadPixels(const std::filesystem::path& file) {
  const auto image = load(file);
  if (!image) return std::nullopt;
  constexpr const char* subsampling = "jpeg-chroma-subsample";
  try {
    const auto profile = ownSpaceProfile(*image, file);
    return Pixels{.image = profile ? inOwnSpace(*image) : inSRGB(*image),
                  .iccProfile = profile.value_or(""),
                  .chromaHalved = image->get_typeof(subsampling) != 0 &&
                                  std::string(image->get_string(subsampling)) != "4:4:4"};
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}
