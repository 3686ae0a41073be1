#include "PhotoKinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "ByteOrder.h"

namespace JXLConverter {
namespace {

using namespace std::string_view_literals;

using detail::bigEndian;
using detail::littleEndian;

// An ISO base media file: HEIF and AVIF photos, Canon's CR3, but also video and JPEG 2000,
// told apart by the brands of the leading "ftyp" box.
std::optional<PhotoKind> isoMediaKind(std::string_view head) {
  if (head.size() < 16 || head.substr(4, 4) != "ftyp"sv) return std::nullopt;
  const std::size_t boxSize = std::min<std::size_t>(bigEndian(head, 0), head.size());
  if (boxSize < 16) return std::nullopt;
  if (head.substr(8, 4) == "crx "sv) return PhotoKind::cameraRaw;
  static constexpr std::array heifBrands{"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv,
                                         "hevx"sv, "hevm"sv, "hevs"sv, "mif1"sv, "msf1"sv,
                                         "avif"sv, "avis"sv};
  const auto isHeifBrand = [](std::string_view brand) {
    return std::find(heifBrands.begin(), heifBrands.end(), brand) != heifBrands.end();
  };
  // The major brand, then the compatible brands after the minor version.
  if (isHeifBrand(head.substr(8, 4))) return PhotoKind::heif;
  for (std::size_t at = 16; at + 4 <= boxSize; at += 4) {
    if (isHeifBrand(head.substr(at, 4))) return PhotoKind::heif;
  }
  return std::nullopt;
}

// "BM", then a DIB header of one of the sizes Windows and OS/2 define.
bool isBmp(std::string_view head) {
  if (head.size() < 18 || !head.starts_with("BM"sv)) return false;
  static constexpr std::array<std::uint32_t, 7> headerSizes{12, 40, 52, 56, 64, 108, 124};
  const std::uint32_t size = littleEndian(head, 14);
  return std::find(headerSizes.begin(), headerSizes.end(), size) != headerSizes.end();
}

// "P1" … "P6" (bitmap, grey and colour maps, in text or binary) or "Pf" / "PF" (float maps),
// then white space.
bool isPnm(std::string_view head) {
  if (head.size() < 3 || head[0] != 'P') return false;
  const char type = head[1];
  const bool known = (type >= '1' && type <= '6') || type == 'f' || type == 'F';
  const char next = head[2];
  return known && (next == ' ' || next == '\t' || next == '\n' || next == '\r');
}

}  // namespace

std::optional<PhotoKind> photoKindOf(std::string_view head) {
  struct Signature {
    std::string_view bytes;
    PhotoKind kind;
  };
  static constexpr std::array<Signature, 16> signatures{{
      {"\xFF\xD8\xFF"sv, PhotoKind::jpeg},
      {"\x89PNG\r\n\x1A\n"sv, PhotoKind::png},
      {"GIF87a"sv, PhotoKind::gif},
      {"GIF89a"sv, PhotoKind::gif},
      // Olympus and Panasonic raw files look like TIFF but are not readable as TIFF.
      {"IIRO"sv, PhotoKind::cameraRaw},
      {"IIRS"sv, PhotoKind::cameraRaw},
      {"MMOR"sv, PhotoKind::cameraRaw},
      {"IIU\0"sv, PhotoKind::cameraRaw},
      {"FUJIFILMCCD-RAW"sv, PhotoKind::cameraRaw},
      {"II*\0"sv, PhotoKind::tiff},
      {"MM\0*"sv, PhotoKind::tiff},
      {"II+\0"sv, PhotoKind::tiff},  // BigTIFF
      {"MM\0+"sv, PhotoKind::tiff},
      {"\x76\x2F\x31\x01"sv, PhotoKind::exr},
      {"\xFF\x0A"sv, PhotoKind::jxl},
      {"\0\0\0\x0CJXL \r\n\x87\n"sv, PhotoKind::jxl},
  }};
  for (const Signature& signature : signatures) {
    if (head.starts_with(signature.bytes)) return signature.kind;
  }
  if (head.size() >= 12 && head.starts_with("RIFF"sv) && head.substr(8, 4) == "WEBP"sv) {
    return PhotoKind::webp;
  }
  if (isBmp(head)) return PhotoKind::bmp;
  if (isPnm(head)) return PhotoKind::pnm;
  return isoMediaKind(head);
}

std::optional<PhotoKind> photoKind(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(signatureLength, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(std::size_t(in.gcount()));
  return photoKindOf(head);
}

}  // namespace JXLConverter
