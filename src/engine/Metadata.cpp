#include "Metadata.h"

#include <cstring>
#include <exiv2/exiv2.hpp>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>

#include "ImageLibraries.h"
#include "PortableMetadata.h"
#include "Texts.h"
#include "WorkFiles.h"

namespace JXLConverter {
namespace {

struct PhotoMetadata {
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
  Exiv2::XmpData xmp;

  bool empty() const { return exif.empty() && iptc.empty() && xmp.empty(); }
};

// libvips reads the EXIF and XMP of HEIF files whose item layout Exiv2 0.27 does not follow
// (image grids, as phones write them).
PhotoMetadata metadataThroughLibvips(const std::filesystem::path& source) {
  PhotoMetadata metadata;
  auto image = detail::openImage(source);
  if (!image) return metadata;
  if (image->get_typeof(VIPS_META_EXIF_NAME)) {
    std::size_t size = 0;
    const void* data = image->get_blob(VIPS_META_EXIF_NAME, &size);
    metadata.exif = detail::decodeExifBlock(data, size);
  }
  if (image->get_typeof(VIPS_META_XMP_NAME)) {
    std::size_t size = 0;
    const auto* data = static_cast<const char*>(image->get_blob(VIPS_META_XMP_NAME, &size));
    Exiv2::XmpParser::decode(metadata.xmp, std::string(data, size));
  }
  return metadata;
}

// The photo's metadata; empty when it has none or cannot be read.
PhotoMetadata readMetadata(const std::filesystem::path& source) {
  PhotoMetadata metadata;
  try {
    auto image = Exiv2::ImageFactory::open(source.string());
    image->readMetadata();
    metadata = {image->exifData(), image->iptcData(), image->xmpData()};
  } catch (const Exiv2::AnyError&) {
    // Not a kind Exiv2 reads (PPM, PFM, GIF…), or unreadable: it may still carry nothing.
  }
  if (metadata.empty()) {
    try {
      metadata = metadataThroughLibvips(source);
    } catch (const std::exception&) {
      metadata = {};
    }
  }
  detail::keepPortableTags(metadata.exif);
  return metadata;
}

// Source values replace the target's values of the same key (all of them, so that a list such
// as IPTC keywords is the source's list); the target's other entries stay.
template <class Data>
void merge(Data& target, const Data& source) {
  std::set<std::string> keys;
  for (const auto& datum : source) keys.insert(datum.key());
  for (auto it = target.begin(); it != target.end();) {
    it = keys.contains(it->key()) ? target.erase(it) : std::next(it);
  }
  std::set<std::string> added;
  for (const auto& datum : source) {
    // EXIF keys are single-valued; a source that repeats one (some PNG writers do) gives its
    // first value.
    if constexpr (std::is_same_v<Data, Exiv2::ExifData>) {
      if (!added.insert(datum.key()).second) continue;
    }
    target.add(datum);
  }
}

void writeMerged(const std::filesystem::path& copy, const PhotoMetadata& source,
                 bool resetOrientation) {
  auto image = Exiv2::ImageFactory::open(copy.string());
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  Exiv2::IptcData iptc = image->iptcData();
  Exiv2::XmpData xmp = image->xmpData();
  merge(exif, source.exif);
  merge(iptc, source.iptc);
  merge(xmp, source.xmp);
  if (resetOrientation) detail::markUpright(exif, xmp);
  // The original's dimensions would be wrong for a downscaled result.
  detail::setPixelDimensions(exif, image->pixelWidth(), image->pixelHeight());
  image->setExifData(exif);
  image->setIptcData(iptc);
  image->setXmpData(xmp);
  try {
    image->writeMetadata();
  } catch (const Exiv2::AnyError&) {
    // A JPEG segment holds at most 64 KB; a large maker's note is what gives way.
    detail::dropMakerNote(exif);
    image->setExifData(exif);
    image->writeMetadata();
  }
}

ConversionError copyFailed() {
  return ConversionError::encoderFailed(localised(
      "JXLConverter", QT_TRANSLATE_NOOP("JXLConverter", "Não foi possível copiar os metadados")));
}

}  // namespace

std::filesystem::path hiddenMetadataCopy(const std::filesystem::path& folder,
                                         const std::string& workID) {
  return folder / ("." + workID + ".jpg");
}

Expected<void> copyMetadata(const std::filesystem::path& source, const std::filesystem::path& jpeg,
                            bool resetOrientation, const std::string& workID) {
  detail::initialiseImageLibraries();
  const PhotoMetadata metadata = readMetadata(source);
  if (metadata.empty()) return {};

  const std::filesystem::path copy =
      hiddenMetadataCopy(jpeg.parent_path(), workID.empty() ? newUUID() : workID);
  try {
    std::filesystem::copy_file(jpeg, copy);
    writeMerged(copy, metadata, resetOrientation);
  } catch (const std::filesystem::filesystem_error& error) {
    // A full disk or a folder it may not write in is told as such.
    removeQuietly(copy);
    if (causeOfCode(error.code()) != FailureCause::other)
      return SystemError::fromCode(error.code(), copy.string());
    return copyFailed();
  } catch (const std::exception&) {
    removeQuietly(copy);
    return copyFailed();
  }

  std::error_code error;
  std::filesystem::rename(copy, jpeg, error);
  if (error) return SystemError::fromCode(error, jpeg.string());
  return {};
}

}  // namespace JXLConverter
