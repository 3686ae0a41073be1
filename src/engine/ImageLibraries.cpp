#include "ImageLibraries.h"

#include <exiv2/exiv2.hpp>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include "PhotoKinds.h"
#include "Vocabulary.h"

namespace JXLConverter::detail {

using vips::VImage;

bool isCameraRaw(const std::filesystem::path& file) {
  static const std::set<std::string> raw{"dng", "cr2", "cr3", "nef", "arw", "raf", "orf", "rw2"};
  const auto kind = photoKind(file);
  if (kind == PhotoKind::cameraRaw) return true;
  // DNG, CR2, NEF and ARW are TIFF files whose main image only LibRaw develops.
  return kind == PhotoKind::tiff && raw.contains(lowerExtension(file));
}

namespace {

// The libvips loaders of the kinds Nimbra reads, each in every form it has (file, buffer,
// source), and ImageMagick's buffer loader, which serves BMP alone. Every other loader (SVG, PDF,
// PostScript and the rest of ImageMagick, FITS, Matlab, CSV, raw bytes, slide scanners…) is
// refused for the whole process, whatever a caller asks.
void allowOnlyPhotoLoaders() {
  vips_operation_block_set("VipsForeignLoad", TRUE);
  for (const char* family : {"Jpeg", "Png", "Nsgif", "Tiff", "Webp", "Heif", "Ppm", "Jxl"}) {
    for (const char* form : {"File", "Buffer", "Source"}) {
      vips_operation_block_set(("VipsForeignLoad" + std::string(family) + form).c_str(), FALSE);
    }
  }
  vips_operation_block_set("VipsForeignLoadOpenexr", FALSE);
  vips_operation_block_set("VipsForeignLoadMagickBuffer", FALSE);
}

// The one libvips loader that reads a file of this kind from a source; none for the kinds it
// reads otherwise.
const char* sourceLoader(PhotoKind kind) {
  switch (kind) {
    case PhotoKind::jpeg:
      return "jpegload_source";
    case PhotoKind::png:
      return "pngload_source";
    case PhotoKind::gif:
      return "gifload_source";
    case PhotoKind::tiff:
      return "tiffload_source";
    case PhotoKind::webp:
      return "webpload_source";
    case PhotoKind::heif:
      return "heifload_source";
    case PhotoKind::pnm:
      return "ppmload_source";
    case PhotoKind::jxl:
      return "jxlload_source";
    case PhotoKind::bmp:
    case PhotoKind::exr:
    case PhotoKind::cameraRaw:
      return nullptr;
  }
  return nullptr;
}

std::optional<VImage> openFromSource(PhotoKind kind, const std::filesystem::path& file,
                                     VipsFailOn failOn, int shrink) {
  try {
    VImage image;
    auto* options = VImage::option()
                        ->set("source", vips::VSource::new_from_file(file.c_str()))
                        ->set("access", VIPS_ACCESS_RANDOM)
                        ->set("fail_on", failOn)
                        ->set("out", &image);
    if (shrink > 1 && kind == PhotoKind::jpeg) options->set("shrink", shrink);
    if (shrink > 1 && kind == PhotoKind::webp) options->set("scale", 1.0 / shrink);
    VImage::call(sourceLoader(kind), options);
    return image;
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

// ImageMagick's loader has a buffer form but no source form. The bytes go over as a blob that
// the loader holds on to for as long as it needs them. (ImageMagick decodes the whole file even
// for its header: the size of a BMP is read from its own header instead, see Image.cpp.)
std::optional<VImage> openBmp(const std::filesystem::path& file, VipsFailOn failOn) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  VipsBlob* blob = vips_blob_copy(bytes.data(), bytes.size());
  try {
    VImage image;
    VImage::call("magickload_buffer",
                 VImage::option()->set("buffer", blob)->set("fail_on", failOn)->set("out", &image));
    vips_area_unref(VIPS_AREA(blob));
    return image;
  } catch (const vips::VError&) {
    vips_area_unref(VIPS_AREA(blob));
    return std::nullopt;
  }
}

// OpenEXR is read by name only. The loader is called directly, so that the name is not parsed
// for "[options]" on the way.
std::optional<VImage> openExr(const std::filesystem::path& file, VipsFailOn failOn) {
  try {
    VImage image;
    VImage::call("openexrload", VImage::option()
                                    ->set("filename", file.c_str())
                                    ->set("fail_on", failOn)
                                    ->set("out", &image));
    return image;
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

}  // namespace

void initialiseImageLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (VIPS_INIT("nimbra") != 0) throw std::runtime_error("libvips could not start");
    // Every photo is opened once; cached operations would only hold memory.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    allowOnlyPhotoLoaders();
    // Exiv2 0.27 sets up its XMP toolkit lazily and not thread-safely; do it here, once.
    Exiv2::XmpParser::initialize();
    Exiv2::enableBMFF(true);
  });
}

bool hasSourceLoader(const std::filesystem::path& file) {
  const auto kind = photoKind(file);
  return kind && sourceLoader(*kind);
}

std::optional<VImage> openImage(const std::filesystem::path& file, bool strict, int shrink) {
  initialiseImageLibraries();
  const auto kind = photoKind(file);
  if (!kind) return std::nullopt;
  const VipsFailOn failOn = strict ? VIPS_FAIL_ON_TRUNCATED : VIPS_FAIL_ON_NONE;
  if (sourceLoader(*kind)) return openFromSource(*kind, file, failOn, shrink);
  if (*kind == PhotoKind::bmp) return openBmp(file, failOn);
  if (*kind == PhotoKind::exr) return openExr(file, failOn);
  return std::nullopt;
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
