#include "ImageLibraries.h"

#include <exiv2/exiv2.hpp>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Vocabulary.h"

namespace JXLConverter::detail {

using vips::VImage;

void initialiseImageLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (VIPS_INIT("nimbra") != 0) throw std::runtime_error("libvips could not start");
    // Every photo is opened once; cached operations would only hold memory.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    // Exiv2 0.27 sets up its XMP toolkit lazily and not thread-safely; do it here, once.
    Exiv2::XmpParser::initialize();
    Exiv2::enableBMFF(true);
  });
}

bool isCameraRaw(const std::filesystem::path& file) {
  static const std::set<std::string> raw{"dng", "cr2", "cr3", "nef", "arw", "raf", "orf", "rw2"};
  return raw.contains(lowerExtension(file));
}

namespace {

std::optional<VImage> openFromSource(const std::filesystem::path& file, VipsFailOn failOn) {
  try {
    return VImage::new_from_source(
        vips::VSource::new_from_file(file.c_str()), "",
        VImage::option()->set("access", VIPS_ACCESS_RANDOM)->set("fail_on", failOn));
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

// ImageMagick's loaders (BMP here) have a buffer form but no source form.
std::optional<VImage> openFromBuffer(const std::filesystem::path& file, VipsFailOn failOn) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return std::nullopt;
  const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
  if (!loader) {
    vips_error_clear();
    return std::nullopt;
  }
  try {
    VImage image = VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                           VImage::option()->set("fail_on", failOn));
    // The buffer dies with this call: keep a copy of the decoded pixels instead.
    return image.copy_memory();
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

// OpenEXR is read by name only. The loader is called directly, so that the name is not
// parsed for "[options]" on the way.
std::optional<VImage> openByName(const std::filesystem::path& file, VipsFailOn failOn) {
  const char* loader = vips_foreign_find_load(file.c_str());
  if (!loader) {
    vips_error_clear();
    return std::nullopt;
  }
  try {
    VImage image;
    VImage::call(vips_nickname_find(g_type_from_name(loader)), VImage::option()
                                                                   ->set("filename", file.c_str())
                                                                   ->set("fail_on", failOn)
                                                                   ->set("out", &image));
    return image;
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<VImage> openImage(const std::filesystem::path& file, bool strict) {
  initialiseImageLibraries();
  const VipsFailOn failOn = strict ? VIPS_FAIL_ON_TRUNCATED : VIPS_FAIL_ON_NONE;
  if (auto image = openFromSource(file, failOn)) return image;
  if (auto image = openFromBuffer(file, failOn)) return image;
  return openByName(file, failOn);
}

VImage toSRGB(VImage image, bool keepDepth) {
  if ((image.format() == VIPS_FORMAT_FLOAT || image.format() == VIPS_FORMAT_DOUBLE) &&
      (image.interpretation() == VIPS_INTERPRETATION_sRGB ||
       image.interpretation() == VIPS_INTERPRETATION_B_W)) {
    // Floating-point pixels (PFM, float TIFF) hold linear light from 0 to 1.
    if (image.bands() < 3) {
      VImage grey = image.extract_band(0);
      VImage rgb = grey.bandjoin(grey).bandjoin(grey);
      image = image.bands() == 2 ? rgb.bandjoin(image.extract_band(1)) : rgb;
    }
    image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
  }
  const bool deep = image.format() != VIPS_FORMAT_UCHAR && image.format() != VIPS_FORMAT_CHAR;
  const auto target = keepDepth && deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
  if (image.interpretation() != target) image = image.colourspace(target);
  const auto format = target == VIPS_INTERPRETATION_RGB16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
  if (image.format() != format) image = image.cast(format);
  return image;
}

}  // namespace JXLConverter::detail
