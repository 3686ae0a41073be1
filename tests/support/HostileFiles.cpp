/*
 * Builds hostile input files in memory for tests: pixel bombs, whose headers claim far more pixels
 * than their data holds, and impostors, which are other content saved under photo extensions. Most
 * bombs are built byte by byte with the big- and little-endian writers and the CRC and chunk
 * helpers. The JPEG, WebP, HEIF/AVIF and DNG bombs instead start from a small real fixture photo
 * and patch its size fields in place. Each file's bytes come from a function that runs only when
 * `write` puts the file into a folder; that is also when the script's "@FOLDER@" placeholder is
 * filled in.
 */
#include "HostileFiles.h"

#include <QByteArray>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "Fixtures.h"
#include "TempDir.h"

namespace hostile {
namespace {

constexpr std::uint32_t kHuge = 30000;      // 900 million pixels
constexpr std::uint32_t kLargest = 65000;   // JPEG and GIF store sizes in 16 bits
// 16383 is the most a VP8 key frame's 14-bit width and height fields can hold.
constexpr std::uint32_t kWebpLargest = 16383;
constexpr std::uint32_t kHeifLargest = 16000;  // libheif refuses larger images outright

// Writes the low `size` bytes of `value`, most significant first: putBig(b, 0, 0x1234, 2) gives
// 0x12 then 0x34. `at()` throws rather than writing past the end.
void putBig(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.at(at + i) = char(value >> (8 * (size - 1 - i)));
}
// The same bytes in the other order: putLittle(b, 0, 0x1234, 2) gives 0x34 then 0x12.
void putLittle(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.at(at + i) = char(value >> (8 * i));
}
std::string big(std::uint64_t value, int size) {
  std::string bytes(std::size_t(size), '\0');
  putBig(bytes, 0, value, size);
  return bytes;
}
std::string little(std::uint64_t value, int size) {
  std::string bytes(std::size_t(size), '\0');
  putLittle(bytes, 0, value, size);
  return bytes;
}

// Bitwise CRC over every byte, starting from all ones and inverting the result, as PNG chunk
// checksums need.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial
    // is XORed in only on a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The length field counts only the data, while the CRC covers the type and the data; a decoder
// that checks CRCs would otherwise reject the chunk before it reached the size.
std::string pngChunk(const std::string& type, const std::string& data) {
  return big(data.size(), 4) + type + data + big(crc32(type + data), 4);
}

// A real photo of the kind, as the fixtures write it.
std::string smallPhoto(const std::string& extension) {
  // The folder and the photo in it are removed when this returns; `readFile` has already copied
  // the bytes.
  TempDir folder;
  const auto file = folder / ("small." + extension);
  fixtures::writePhoto(file, {.width = 64, .height = 48});
  return readFile(file);
}

// Throws instead of returning npos, so that a fixture lacking the marker fails loudly rather than
// patching the wrong bytes.
std::size_t find(const std::string& bytes, const std::string& what, std::size_t from = 0) {
  const std::size_t at = bytes.find(what, from);
  if (at == std::string::npos) throw std::runtime_error("no " + what + " in the photo to patch");
  return at;
}

// Signature, header and the first rows' worth of compressed data; the rest never comes.
std::string pngBomb() {
  // Width and height of 30000 each, then the rest of the header as a fixed byte string.
  const std::string header = big(kHuge, 4) + big(kHuge, 4) + std::string("\x08\x02\0\0\0", 5);
  // Zeros for four full rows: each row is one filter byte plus 3 × 30000 colour bytes, 90001
  // bytes, and 4 × 90001 = 3 × 30000 × 4 + 4 = 360004.
  const QByteArray rows(3 * kHuge * 4 + 4, '\0');
  QByteArray compressed = qCompress(rows);
  compressed.remove(0, 4);  // Qt's length prefix: what remains is a zlib stream
  return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) +
         pngChunk("IDAT", compressed.toStdString());
}

std::string jpegBomb() {
  std::string bytes = smallPhoto("jpg");
  const std::size_t frame = find(bytes, "\xFF\xC0");  // baseline frame header
  // In the frame header, five bytes past the start of the marker are the two marker bytes, the
  // two-byte segment length and the one-byte precision; then come height and width.
  putBig(bytes, frame + 5, kLargest, 2);              // height
  putBig(bytes, frame + 7, kLargest, 2);              // width
  return bytes;
}

// One uncompressed strip that would hold every row, of which a few bytes are there.
std::string tiffBomb() {
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  constexpr std::uint16_t shortType = 3, longType = 4;
  // Each entry takes 12 bytes, and the count and next-IFD offset take 2 and 4: 2 + 9 × 12 + 4 =
  // 114.
  const std::uint32_t entries = 9, ifdSize = 2 + entries * 12 + 4;
  // The IFD starts at 8, so the three bits-per-sample values sit at 122 and the pixel data at 128,
  // just after those 6 bytes.
  const std::uint32_t bitsOffset = 8 + ifdSize, dataOffset = bitsOffset + 6;
  // Entries are in ascending tag order. The strip's byte count is 30000 × 30000 × 3 = 2 700 000
  // 000, which still fits in 32 bits.
  const Entry ifd[] = {
      {256, longType, 1, kHuge},      {257, longType, 1, kHuge},
      {258, shortType, 3, bitsOffset}, {259, shortType, 1, 1},
      {262, shortType, 1, 2},          {273, longType, 1, dataOffset},
      {277, shortType, 1, 3},          {278, longType, 1, kHuge},
      {279, longType, 1, kHuge * kHuge * 3},
  };
  // Little-endian header whose first IFD starts at offset 8, right after it.
  std::string bytes = "II*" + std::string(1, '\0') + little(8, 4) + little(entries, 2);
  for (const Entry& entry : ifd) {
    bytes += little(entry.tag, 2) + little(entry.type, 2) + little(entry.count, 4) +
             little(entry.value, 4);
  }
  // Next-IFD offset 0 ends the chain; then 8 bits for each of the three samples, at `bitsOffset`.
  bytes += little(0, 4) + little(8, 2) + little(8, 2) + little(8, 2);
  // Only 256 of the 2.7 billion bytes the strip claims are present.
  return bytes + std::string(256, '\x7F');
}

std::string webpBomb() {
  std::string bytes = smallPhoto("webp");
  // Width and height follow the three start-code bytes directly.
  const std::size_t frame = find(bytes, "\x9D\x01\x2A") + 3;  // the key frame's start code
  // Writing 0x3FFF as two bytes leaves the scale bits above the 14 size bits at zero.
  putLittle(bytes, frame, kWebpLargest, 2);
  putLittle(bytes, frame + 2, kWebpLargest, 2);
  // Only extended files have this chunk; its canvas fields start 12 bytes past the type, after the
  // 4-byte chunk size and the 4 bytes of flags.
  if (const std::size_t extended = bytes.find("VP8X"); extended != std::string::npos) {
    putLittle(bytes, extended + 12, kWebpLargest - 1, 3);  // canvas width − 1
    putLittle(bytes, extended + 15, kWebpLargest - 1, 3);  // canvas height − 1
  }
  return bytes;
}

// HEIF and AVIF state an image's size in its "ispe" property; every one of them is enlarged.
std::string heifBomb(const std::string& extension) {
  std::string bytes = smallPhoto(extension);
  // The first search throws when there is no "ispe"; later ones resume 4 bytes on, so every
  // property is patched exactly once.
  for (std::size_t at = find(bytes, "ispe"); at != std::string::npos;
       at = bytes.find("ispe", at + 4)) {
    // After the type come 4 bytes of version and flags, then the width at +8 and the height at
    // +12, big-endian.
    putBig(bytes, at + 8, kHeifLargest, 4);
    putBig(bytes, at + 12, kHeifLargest, 4);
  }
  return bytes;
}

std::string gifBomb() {
  // The logical screen claims 65000 × 65000.
  std::string bytes = "GIF89a" + little(kLargest, 2) + little(kLargest, 2);
  bytes += std::string("\x80\0\0", 3);               // a global table of two colours
  bytes += std::string("\0\0\0\xFF\xFF\xFF", 6);
  // An image descriptor at 0,0 as large as the whole screen.
  bytes += "," + little(0, 2) + little(0, 2) + little(kLargest, 2) + little(kLargest, 2);
  bytes += std::string("\0\x02\x02\x4C\x01", 5);    // LZW data, cut short
  return bytes;
}

std::string bmpBomb() {
  const std::string pixels(64, '\x40');
  // The file size is 54 header bytes plus the 64 pixel bytes, 118, and the pixels start at 54.
  std::string bytes = "BM" + little(54 + pixels.size(), 4) + little(0, 4) + little(54, 4);
  // A positive height means bottom-up rows. At 24 bits, 30000 × 30000 pixels would need about 2.7
  // GB, against 64 bytes present.
  bytes += little(40, 4) + little(kHuge, 4) + little(kHuge, 4) + little(1, 2) + little(24, 2);
  bytes += little(0, 4) + little(0, 4) + little(2835, 4) + little(2835, 4) + little(0, 8);
  return bytes + pixels;
}

// The size in the text is typed out by hand and has to stay equal to kHuge.
std::string ppmBomb() { return "P6\n30000 30000\n255\n" + std::string(64, '\x40'); }

std::string exrAttribute(const std::string& name, const std::string& type,
                         const std::string& value) {
  // Name and type, each NUL-terminated, then a 4-byte little-endian size and the value.
  return name + '\0' + type + '\0' + little(value.size(), 4) + value;
}

// A scan-line OpenEXR header for three half-float channels and its table of line offsets (which
// OpenEXR reads whole on opening), all pointing at the one line of data there is.
std::string exrBomb() {
  std::string channels;
  // Per channel: the name, pixel type 1 (half), four bytes for the linear flag and reserved bytes,
  // then x and y sampling of 1.
  for (const char* name : {"B", "G", "R"}) {
    channels += std::string(name) + '\0' + little(1, 4) + std::string(4, '\0') + little(1, 4) +
                little(1, 4);
  }
  // An empty name ends the channel list.
  channels += '\0';
  // Box corners are inclusive, so 0 to 29999 spans 30000 pixels in each direction.
  const std::string window = little(0, 4) + little(0, 4) + little(kHuge - 1, 4) + little(kHuge - 1, 4);
  const float one = 1.0f;
  std::string oneBytes(4, '\0');
  std::memcpy(oneBytes.data(), &one, 4);
  std::string bytes = std::string("\x76\x2F\x31\x01", 4) + little(2, 4);
  bytes += exrAttribute("channels", "chlist", channels);
  bytes += exrAttribute("compression", "compression", std::string(1, '\0'));
  bytes += exrAttribute("dataWindow", "box2i", window);
  bytes += exrAttribute("displayWindow", "box2i", window);
  bytes += exrAttribute("lineOrder", "lineOrder", std::string(1, '\0'));
  bytes += exrAttribute("pixelAspectRatio", "float", oneBytes);
  bytes += exrAttribute("screenWindowCenter", "v2f", std::string(8, '\0'));
  bytes += exrAttribute("screenWindowWidth", "float", oneBytes);
  bytes += '\0';
  // The table holds one 8-byte offset for each of the 30000 lines, so the first line begins 240000
  // bytes past the header.
  const std::size_t firstLine = bytes.size() + std::size_t(kHuge) * 8;
  // Every entry points at the same single line chunk.
  for (std::uint32_t line = 0; line < kHuge; ++line) bytes += little(firstLine, 8);
  // The one line chunk: y = 0, a 64-byte size, and 64 zero bytes.
  return bytes + little(0, 4) + little(64, 4) + std::string(64, '\0');
}

// The camera raw fixture with the width and length of its main image enlarged.
std::string dngBomb() {
  std::string bytes = smallPhoto("dng");
  std::uint32_t ifd = 0;
  // Reads the first IFD's offset from bytes 4 to 7, taking the fixture as little-endian.
  for (int i = 0; i < 4; ++i) ifd |= std::uint32_t(std::uint8_t(bytes.at(4 + i))) << (8 * i);
  // The IFD begins with its 2-byte entry count; each entry follows at 12-byte steps.
  const int count = std::uint8_t(bytes.at(ifd)) | std::uint8_t(bytes.at(ifd + 1)) << 8;
  for (int entry = 0; entry < count; ++entry) {
    const std::size_t at = ifd + 2 + std::size_t(entry) * 12;
    const int tag = std::uint8_t(bytes.at(at)) | std::uint8_t(bytes.at(at + 1)) << 8;
    // Width, length and rows per strip get 30000 written over the 4-byte value field at +8 of the
    // entry.
    if (tag == 256 || tag == 257 || tag == 278) putLittle(bytes, at + 8, kHuge, 4);
  }
  return bytes;
}

}  // namespace

std::vector<HostileFile> pixelBombs() {
  // Products are taken in 64 bits: 65000 × 65000 = 4 225 000 000 exceeds a 32-bit signed int.
  constexpr std::int64_t huge = std::int64_t(kHuge) * kHuge;
  constexpr std::int64_t largest = std::int64_t(kLargest) * kLargest;
  constexpr std::int64_t heif = std::int64_t(kHeifLargest) * kHeifLargest;
  // The HEIF and AVIF entries wrap one builder in lambdas so that each gets its own extension.
  return {
      {"bomb.png", pngBomb, huge},
      {"bomb.jpg", jpegBomb, largest},
      {"bomb.tif", tiffBomb, huge},
      {"bomb.webp", webpBomb, std::int64_t(kWebpLargest) * kWebpLargest},
      {"bomb.heic", [] { return heifBomb("heic"); }, heif},
      {"bomb.avif", [] { return heifBomb("avif"); }, heif},
      {"bomb.gif", gifBomb, largest},
      {"bomb.bmp", bmpBomb, huge},
      {"bomb.ppm", ppmBomb, huge},
      {"bomb.exr", exrBomb, huge},
      {"bomb.dng", dngBomb, huge},
  };
}

std::vector<HostileFile> impostors() {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"48\">"
      "<rect width=\"64\" height=\"48\" fill=\"red\"/></svg>\n";
  const std::string postScript =
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 64 48\n"
      "newpath 0 0 moveto 64 0 lineto 64 48 lineto closepath fill showpage\n";
  const std::string pdf =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 64 48] >> endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n";
  const std::string drawing =
      "push graphic-context\nviewbox 0 0 64 48\nfill red\nrectangle 0 0 64 48\n"
      "pop graphic-context\n";
  const std::string script = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<image>\n") +
                             "<read filename=\"rose:\"/>\n<write filename=\"@FOLDER@/" +
                             scriptOutput + "\"/>\n</image>\n";
  const std::string xbm =
      "#define x_width 8\n#define x_height 2\n"
      "static char x_bits[] = { 0xff, 0x00 };\n";
  const std::string html =
      "<!DOCTYPE html>\n<html><body><img src=\"photo.png\"></body></html>\n";
  std::string zip = "PK\x03\x04" + std::string(26, '\0');
  zip += "PK\x05\x06" + std::string(18, '\0');
  const std::string text = "These are not pixels.\n";
  struct Content {
    const char* name;
    std::string bytes;
  };
  const std::vector<Content> contents{
      {"svg", svg},       {"postscript", postScript}, {"pdf", pdf},   {"drawing", drawing},
      {"script", script}, {"xbitmap", xbm},           {"html", html}, {"zip", zip},
      {"text", text}};
  std::vector<HostileFile> files;
  for (const Content& content : contents) {
    // Nine contents under eight extensions each give 72 files, all claiming 0 pixels.
    for (const char* extension : {"bmp", "tif", "heic", "png", "jpg", "gif", "webp", "ppm"}) {
      // The lambda keeps its own copy of the bytes, so it stays valid after `contents` is gone.
      files.push_back({std::string(content.name) + "." + extension,
                       [bytes = content.bytes] { return bytes; }, 0});
    }
  }
  return files;
}

std::filesystem::path write(const std::filesystem::path& folder, const HostileFile& file) {
  // The bytes are generated only now, so a bomb costs nothing until it is written.
  std::string content = file.content();
  // Only the first "@FOLDER@" is replaced; its 8 characters make way for the destination folder.
  if (const std::size_t at = content.find("@FOLDER@"); at != std::string::npos) {
    content.replace(at, 8, folder.string());
  }
  const auto path = folder / file.name;
  writeFile(path, content);
  return path;
}

// Lets Google Test print a parameterised case by the file's name instead of by its raw bytes.
void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

}  // namespace hostile
