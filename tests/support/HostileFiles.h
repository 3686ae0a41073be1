// Files as they arrive from anywhere, generated on the spot: content that is not a photo under
// the names of photo kinds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace hostile {

struct HostileFile {
  std::string name;                     // with the extension of a kind Nimbra accepts
  std::function<std::string()> content;  // makes every byte of the file, when it is written
};

// SVG, PostScript, PDF, ImageMagick's drawing and scripting languages, X bitmap source, HTML, a
// ZIP archive and plain text, each under the extensions of several photo kinds. The ImageMagick
// script, if it were ever run, would write "script-ran.png" into the folder it was written to.
std::vector<HostileFile> impostors();

// Writes `file` into `folder`; returns its path.
inline constexpr const char* scriptOutput = "script-ran.png";
std::filesystem::path write(const std::filesystem::path& folder, const HostileFile& file);

void PrintTo(const HostileFile& file, std::ostream* out);

}  // namespace hostile
