#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    bytes.remove_prefix(std::size_t(written));
  }
  return {};
}

// Some file systems (NFS, FUSE) report a write that failed only when the file is closed. Linux
// releases the descriptor even when close is interrupted.
std::error_code closeChecked(int descriptor) {
  if (::close(descriptor) == 0 || errno == EINTR) return {};
  return lastError();
}

fs::path folderOf(const fs::path& output) {
  return output.has_parent_path() ? output.parent_path() : fs::path(".");
}

std::error_code writeInto(const fs::path& output, std::string_view bytes) {
  const int descriptor = ::open(output.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return lastError();
  const std::error_code written = writeAll(descriptor, bytes);
  const std::error_code closed = closeChecked(descriptor);
  return written ? written : closed;
}

// A file without a name until it is whole: if the encoder is killed first, the file system
// frees it. None when that cannot be done here (a file system without such files, no /proc, an
// output that appeared meanwhile), so that the caller writes another way.
std::optional<std::error_code> writeUnnamedThenLink(const fs::path& output,
                                                    std::string_view bytes) {
  // Created with the permissions of any new file.
  const int descriptor = ::open(folderOf(output).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR) return std::nullopt;
    return lastError();
  }
  if (const std::error_code written = writeAll(descriptor, bytes)) {
    ::close(descriptor);
    return written;
  }
  const std::string unnamed = "/proc/self/fd/" + std::to_string(descriptor);
  if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, output.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int error = errno;
    ::close(descriptor);
    if (error == EEXIST || error == ENOENT) return std::nullopt;
    return std::error_code(error, std::generic_category());
  }
  if (const std::error_code closed = closeChecked(descriptor)) {
    ::unlink(output.c_str());
    return closed;
  }
  return std::error_code();
}

// A hidden file beside the output, on the same file system, renamed onto it once whole.
std::error_code writeBesideThenRename(const fs::path& output, std::string_view bytes) {
  std::string hidden = (folderOf(output) / ("." + output.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(hidden.data());
  if (descriptor < 0) return lastError();
  // mkstemp makes the file private; a result gets the permissions of any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  std::error_code error = writeAll(descriptor, bytes);
  const std::error_code closed = closeChecked(descriptor);
  if (!error) error = closed;
  if (!error && ::rename(hidden.c_str(), output.c_str()) != 0) error = lastError();
  if (error) ::unlink(hidden.c_str());
  return error;
}

}  // namespace

std::error_code writeOutputFile(const fs::path& output, std::string_view bytes) {
  struct stat info {};
  const bool exists = ::stat(output.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return writeInto(output, bytes);
  if (!exists) {
    if (const auto written = writeUnnamedThenLink(output, bytes)) return *written;
  }
  return writeBesideThenRename(output, bytes);
}
