// What every harness shares: the fuzzer's bytes as a file with a name of an accepted kind. The
// first byte picks the extension (the engine routes camera raw files by name as well as by
// signature); the rest is the file.
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline constexpr std::array<const char*, 16> kExtensions{
    "jpg", "png", "tif", "webp", "heic", "avif", "gif", "bmp",
    "ppm", "pfm", "exr", "dng", "cr3",  "nef",  "raf", "jxl"};

// A folder of this process's own in memory-backed storage, made once.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto path = base / ("nimbra-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Writes the input as a file and returns its path; the first byte chooses its extension.
inline std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size) {
  const char* extension = size > 0 ? kExtensions[data[0] % kExtensions.size()] : "jpg";
  const auto file = scratchFolder() / (std::string("input.") + extension);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (size > 1) out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  return file;
}

// The byte that makes inputFile() choose `extension`.
inline std::uint8_t prefixFor(const std::string& extension) {
  for (std::size_t i = 0; i < kExtensions.size(); ++i) {
    if (extension == kExtensions[i]) return std::uint8_t(i);
  }
  return 0;
}

}  // namespace fuzz
