// Names and housekeeping of the hidden work files that conversions leave nowhere.
#pragma once

#include <filesystem>
#include <string>

namespace JXLConverter {

// A fresh random UUID in its canonical 36-character upper-case form.
std::string newUUID();

// Removes a file or a folder with its contents; housekeeping, so errors are ignored.
void removeQuietly(const std::filesystem::path& path) noexcept;

}  // namespace JXLConverter
