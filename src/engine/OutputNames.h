// Collision-free output names, shared by every conversion of the process and by the
// replacement of originals.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace JXLConverter {

// Claims the first free name among "base.ext", "base 2.ext", "base 3.ext"… in `folder`.
// A name claimed by a running operation is never handed out twice; a name that exists on disk
// is skipped unless `ignoreExisting`. The claim lasts until release().
std::filesystem::path reserveOutputURL(const std::filesystem::path& folder,
                                       std::string_view baseName, std::string_view ext,
                                       bool ignoreExisting);
void release(const std::filesystem::path& output);

// The name a conversion of `input` into `folder` takes when nothing holds it, spelt as
// reserveOutputURL hands it out: the input's name without its last extension, then `ext`.
std::filesystem::path usualOutputURL(const std::filesystem::path& folder,
                                     const std::filesystem::path& input, std::string_view ext);

// The file's size in bytes; 0 when it is missing or cannot be read.
std::int64_t fileSize(const std::filesystem::path& file);

}  // namespace JXLConverter
