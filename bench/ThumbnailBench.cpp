// How much faster a list thumbnail comes out of the image module, which shrinks while loading,
// than out of a full decode followed by a resize. Prints `thumbnail speedup: X.X`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vips/vips8>

#include "Fixtures.h"
#include "Image.h"

namespace {

constexpr int kThumbnail = 120;
constexpr int kRuns = 5;

// Keeps the fastest of kRuns timed calls, so a run slowed by a cold cache or other load does not
// count.
double bestSeconds(const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace

int main() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "nimbra-thumbnail-bench-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable string.
  if (!mkdtemp(pattern.data())) {
    std::cerr << "cannot create a temporary folder\n";
    return 1;
  }
  const std::filesystem::path folder = pattern;
  const auto photo = folder / "24mp.jpg";
  int status = 0;
  try {
    // Orientation 6 makes autorot turn the full decode, so that side pays for the rotation too.
    fixtures::writeJpeg(photo, {.width = 6000, .height = 4000, .orientation = 6, .quality = 92});

    const double thumbnail = bestSeconds([&] {
      if (!JXLConverter::decode(photo, {.maxPixels = kThumbnail}))
        throw std::runtime_error("decode");
    });
    const double fullThenResize = bestSeconds([&] {
      vips::VImage full = vips::VImage::new_from_file(photo.c_str()).autorot();
      // Fits the longer side to 120 pixels: after rotation 4000 by 6000, so 120 / 6000 = 0.02.
      const double scale = double(kThumbnail) / std::max(full.width(), full.height());
      std::size_t size = 0;
      // Writing to memory makes the resize actually run; the buffer is freed at once.
      g_free(full.resize(scale).write_to_memory(&size));
    });
    std::printf("thumbnail: %.3f s, full decode and resize: %.3f s\n", thumbnail, fullThenResize);
    std::printf("thumbnail speedup: %.1f\n", fullThenResize / thumbnail);
  } catch (const std::exception& error) {
    std::cerr << "thumbnail bench failed: " << error.what() << "\n";
    status = 1;
  }
  // The error_code overload keeps a failed removal from throwing past the return of status.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
