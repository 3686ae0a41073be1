#include "HostileFiles.h"

#include <ostream>

#include "TempDir.h"

namespace hostile {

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
    for (const char* extension : {"bmp", "tif", "heic", "png", "jpg", "gif", "webp", "ppm"}) {
      files.push_back({std::string(content.name) + "." + extension,
                       [bytes = content.bytes] { return bytes; }});
    }
  }
  return files;
}

std::filesystem::path write(const std::filesystem::path& folder, const HostileFile& file) {
  std::string content = file.content();
  if (const std::size_t at = content.find("@FOLDER@"); at != std::string::npos) {
    content.replace(at, 8, folder.string());
  }
  const auto path = folder / file.name;
  writeFile(path, content);
  return path;
}

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

}  // namespace hostile
