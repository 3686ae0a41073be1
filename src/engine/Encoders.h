// Finding the two outside encoders and running one of them as a cancellable child process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Result.h"

namespace JXLConverter {

struct EncoderLocations {
  std::optional<std::filesystem::path> cjxl;
  std::optional<std::filesystem::path> cjpegli;
};

// Nimbra's own copies of the encoders: ../libexec/nimbra/ beside the running executable.
std::optional<std::filesystem::path> ownEncoderFolder();

// The fixed places where cjxl may be installed, after Nimbra's own copy, in search order.
const std::vector<std::filesystem::path>& fixedCjxlPaths();

// The search itself, with every folder given, so that it can be tried on any layout.
// cjxl: ownFolder/cjxl, then each of fixedPaths; cjpegli: ownFolder/cjpegli only.
// The first candidate that is an executable file for this user wins.
EncoderLocations locateEncoders(const std::optional<std::filesystem::path>& ownFolder,
                                const std::vector<std::filesystem::path>& fixedPaths);

// The process-wide locations, searched once on first use (thread-safe) and never again.
const EncoderLocations& installedEncoders();
const std::optional<std::filesystem::path>& encoderURL();  // cjxl
const std::optional<std::filesystem::path>& jpegliURL();   // cjpegli

// The small program that starts every encoder child: ownEncoderFolder()/nimbra-launch.
const std::filesystem::path& childLauncher();

// Runs an encoder and waits for it. Standard error is collected; standard output goes to
// /dev/null. When `stop` is requested the child is sent SIGTERM (or never started), and the
// result is Cancelled whatever the exit status. A non-zero exit is encoderFailed with the last
// non-empty line of the error output; a failed start is the system's error.
//
// The child never outlives Nimbra: it is started through childLauncher(), which binds it to the
// calling thread with the kernel's parent-death signal before the encoder runs. run() returns
// only once the child has ended, so the calling thread outlives it. `memoryLimit` (bytes, 0 for
// none) bounds the child's private writable memory; a child that crashes under that limit is
// reported as having exceeded it.
Expected<void> run(const std::filesystem::path& executable,
                   const std::vector<std::string>& arguments, std::stop_token stop = {},
                   std::uint64_t memoryLimit = 0);

}  // namespace JXLConverter
