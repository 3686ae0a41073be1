/*
 * Hands out output names that no running operation holds and, unless told otherwise, that nothing
 * on disk takes, by counting "base.ext", "base 2.ext"… until one is free. One table for the whole
 * process, behind one mutex, records each claimed absolute path until release erases it. Both
 * calls make the path absolute the same way, so a relative and an absolute spelling of one file
 * meet in the table.
 */
#include "OutputNames.h"

#include <mutex>
#include <set>
#include <string>

namespace JXLConverter {

namespace {

// Names claimed by running operations and not yet released, as absolute paths.
struct Reservations {
  std::mutex lock;
  std::set<std::string> reserved;
};

Reservations& reservations() {
  // A function-local static is built on first use, and that first use is thread-safe.
  static Reservations table;
  return table;
}

std::filesystem::path absoluteOrAsGiven(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  // When the path cannot be made absolute, the path as given becomes the key, so reserving and
  // releasing still agree on it.
  return error ? path : absolute;
}

std::string candidateName(std::string_view baseName, std::string_view ext, int n) {
  std::string name(baseName);
  // With base "IMG" and ext "jxl", n=1 gives "IMG.jxl" and n=2 gives "IMG 2.jxl".
  if (n > 1) name += " " + std::to_string(n);
  name += ".";
  name += ext;
  return name;
}

// Anything at all, a dangling link included, occupies the name.
bool existsOnDisk(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::filesystem::path reserveOutputURL(const std::filesystem::path& folder,
                                       std::string_view baseName, std::string_view ext,
                                       bool ignoreExisting) {
  const std::filesystem::path absoluteFolder = absoluteOrAsGiven(folder);
  Reservations& table = reservations();
  std::lock_guard guard(table.lock);
  // The lock is held for the whole search, so checking a name and claiming it cannot interleave
  // with another thread. The loop only ends on a free name.
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = absoluteFolder / candidateName(baseName, ext, n);
    if (table.reserved.contains(candidate.string())) continue;
    if (!ignoreExisting && existsOnDisk(candidate)) continue;
    table.reserved.insert(candidate.string());
    return candidate;
  }
}

void release(const std::filesystem::path& output) {
  const std::string key = absoluteOrAsGiven(output).string();
  Reservations& table = reservations();
  std::lock_guard guard(table.lock);
  table.reserved.erase(key);
}

std::int64_t fileSize(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // Any failure counts as 0, so an empty file and a missing one look the same.
  return error ? 0 : static_cast<std::int64_t>(size);
}

std::filesystem::path usualOutputURL(const std::filesystem::path& folder,
                                     const std::filesystem::path& input, std::string_view ext) {
  return absoluteOrAsGiven(folder) / candidateName(input.stem().string(), ext, 1);
}

}  // namespace JXLConverter
