#include "Calibration.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Row {
  double distance;
  double lumaQuality;
  double chromaQuality;
  // From this row's distance up to the next row's.
  ChromaSampling sampling;
};

// PLACEHOLDER
constexpr std::array kRows{
    Row{0.1, 100, 100, ChromaSampling::full},     Row{0.5, 88, 88, ChromaSampling::full},
    Row{0.8, 84, 84, ChromaSampling::halfBoth},   Row{1.0, 80, 80, ChromaSampling::halfBoth},
    Row{6.4, 20, 20, ChromaSampling::halfBoth},
};

JpegSettings settingsOf(const Row& row) {
  return {.lumaQuality = row.lumaQuality, .chromaQuality = row.chromaQuality,
          .sampling = row.sampling};
}

}  // namespace

JpegSettings settingsForDistance(double distance) {
  // The last row at or below the distance, and the one after it.
  const auto above = std::upper_bound(kRows.begin(), kRows.end(), distance,
                                      [](double d, const Row& row) { return d < row.distance; });
  if (above == kRows.begin()) return settingsOf(kRows.front());
  if (above == kRows.end()) return settingsOf(kRows.back());
  const Row& below = *(above - 1);
  const double t = (distance - below.distance) / (above->distance - below.distance);
  return {.lumaQuality = std::lerp(below.lumaQuality, above->lumaQuality, t),
          .chromaQuality = std::lerp(below.chromaQuality, above->chromaQuality, t),
          .sampling = below.sampling};
}
