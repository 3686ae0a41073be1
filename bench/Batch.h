// What the throughput benchmarks share: a batch of camera-sized JPEGs, the baseline that runs
// the engine's own cjxl command lines through xargs, and the rounds that compare the two.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

constexpr int batchPhotos = 8;
// Each side runs this many rounds, alternating with the other, so that whatever else the
// machine does falls on both; their totals are compared.
constexpr int rounds = 3;

// A smooth gradient with sensor-like noise, saved as a JPEG of quality 90: flat images would
// make the encoder's work unreal.
void writeCameraPhoto(const std::filesystem::path& file, int seed, int width = 4000,
                      int height = 3000);
// `batchPhotos` 12-megapixel JPEGs in `folder`.
std::vector<std::filesystem::path> writeBatch(const std::filesystem::path& folder);

void emptyFolder(const std::filesystem::path& folder);

// Seconds for `xargs -P concurrent` to run cjxl on every JPEG of `photos` with the arguments
// the engine gives a JPEG read directly in visual mode at effort 7.
double throughXargs(const std::filesystem::path& encoder, const std::filesystem::path& photos,
                    const std::filesystem::path& out, int concurrent, int threads);

struct Rounds {
  std::vector<double> seconds;
  double total() const;
  std::string text() const;  // " 18.41 s 17.67 s …"
};

// Prints both sides' rounds and `ratioLabel: X.XX`, the baseline's total time over Nimbra's.
void printComparison(const std::string& nimbraLabel, const Rounds& nimbra, const Rounds& baseline,
                     int concurrent, const std::string& ratioLabel);

}  // namespace bench
