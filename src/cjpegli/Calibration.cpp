#include "Calibration.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Row {
  double distance;
  // The sampling holds from this row's distance up to the next row's.
  JpegSettings fullChroma;
  JpegSettings halvedChroma;
};

constexpr auto kFull = ChromaSampling::full;
constexpr auto kHalved = ChromaSampling::halved;

// Measured on the twelve nature photos of Debian's mate-backgrounds package (1280 to 2560
// pixels, JPEG qualities 75 to 100, all storing their chroma at half resolution), each encoded
// from its original at a grid of settings and scored with Butteraugli (Debian's `butteraugli`,
// its score of the result against the original, averaged over the photos; lower is closer).
// jpegli (libjxl 0.11) scores 1.06, 1.31, 1.53, 2.13 and 2.31 on them at distances 0.5, 0.8,
// 1.0, 1.5 and 2.0; each row is the cheapest setting measured that scores no worse at its
// distance. Beyond 2.0, where no jpegli figures were at hand, the target is its score at 2.0
// scaled with the distance.
//
// Halving the chroma is the cheaper way from 0.8 on for a JPEG that has halved it already, and
// only for one: on eight photos of Debian's plasma-workspace-wallpapers, five of them with full
// chroma, halving it at distance 0.8 (quality 86) scores 2.26 on those five, where keeping it
// at quality 84 scores 1.05. So photos with full chroma keep it, at the qualities at which the
// twelve photos scored the targets when encoded with full chroma. Below 0.8 halving costs more
// in score than it saves in bytes at any quality. A higher quality for the chrominance alone
// bought nothing, and neither did finer steps for the lowest frequencies alone.
//
// On those eight photos, none of whose scores set a quality, the table scores 0.91, 1.22, 1.36,
// 1.89 and 2.41 at distances 0.5, 0.8, 1.0, 1.5 and 2.0. bench/compatible-calibration repeats
// the measurement.
//
// The table holds for photos kept in a wider colour space (Adobe RGB, Display P3), with the
// scores taken in the photo's own space: the twelve photos converted to Display P3 and saved
// again as JPEGs (quality 92, chroma halved) score 1.38 at distance 0.8, the same photos saved
// again in sRGB 1.37. What moves the score is how rich the colours are, in any space: with
// their chroma raised by half, the photos score 1.58 in Adobe RGB and Display P3, and 1.85 in
// sRGB, where the raised colours are clipped.
constexpr std::array kRows{
    Row{0.1, {100, kFull}, {100, kFull}}, Row{0.5, {89, kFull}, {89, kFull}},
    Row{0.8, {84, kFull}, {86, kHalved}}, Row{1.0, {81, kFull}, {84, kHalved}},
    Row{1.5, {74, kFull}, {77, kHalved}}, Row{2.0, {72, kFull}, {75, kHalved}},
    Row{3.0, {54, kFull}, {58, kHalved}}, Row{6.4, {20, kFull}, {21, kHalved}},
};

}  // namespace

JpegSettings settingsForDistance(double distance, bool chromaHalved) {
  const auto settingsOf = [chromaHalved](const Row& row) {
    return chromaHalved ? row.halvedChroma : row.fullChroma;
  };
  // The last row at or below the distance, and the one after it.
  const auto above = std::upper_bound(kRows.begin(), kRows.end(), distance,
                                      [](double d, const Row& row) { return d < row.distance; });
  if (above == kRows.begin()) return settingsOf(kRows.front());
  if (above == kRows.end()) return settingsOf(kRows.back());
  const Row& below = *(above - 1);
  const double t = (distance - below.distance) / (above->distance - below.distance);
  return {.quality = std::lerp(settingsOf(below).quality, settingsOf(*above).quality, t),
          .sampling = settingsOf(below).sampling};
}
