/*
 * Builds what the throughput benchmarks share: camera-like JPEGs drawn with libvips, a folder
 * emptied before each round, and a timed shell pipeline that runs cjxl through xargs with the
 * engine's own arguments. Rounds keeps each round's seconds, and printComparison prints both sides
 * with the baseline's total over Nimbra's, so a ratio above 1 means Nimbra finished sooner.
 */
#include "Batch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <vips/vips8>

#include "Converter.h"

namespace fs = std::filesystem;

namespace bench {

void writeCameraPhoto(const fs::path& file, int seed, int width, int height) {
  using vips::VImage;
  // xyz gives two bands holding each pixel's x and y, and each colour is a linear ramp over them;
  // for width 4000, red runs from 30 at x = 0 to about 230 at the right edge (200 / 4000 × 3999 +
  // 30).
  VImage xy = VImage::xyz(width, height);
  VImage red = xy[0].linear(200.0 / width, 30.0);
  VImage green = xy[1].linear(180.0 / height, 40.0);
  VImage blue = (xy[0] + xy[1]).linear(150.0 / (width + height), 60.0);
  // The seed gives each photo its own noise while the same seed repeats it, so the photos differ
  // and every round encodes identical files.
  VImage noise =
      VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)->set("seed", seed));
  VImage photo = (red.bandjoin(green).bandjoin(blue) + noise).cast(VIPS_FORMAT_UCHAR);
  photo = photo.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  photo.jpegsave(file.c_str(), VImage::option()->set("Q", 90));
}

std::vector<fs::path> writeBatch(const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<fs::path> photos;
  // Counted from 1, so the files are photo-1.jpg up to photo-8.jpg and their seeds match their
  // numbers.
  for (int i = 1; i <= batchPhotos; ++i) {
    photos.push_back(folder / ("photo-" + std::to_string(i) + ".jpg"));
    writeCameraPhoto(photos.back(), i);
  }
  return photos;
}

void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

namespace {

// Single quotes make the shell take each path or argument as one word, spaces included.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

double throughXargs(const fs::path& encoder, const fs::path& photos, const fs::path& out,
                    int concurrent, int threads) {
  emptyFolder(out);
  // The engine's own arguments, with xargs filling in the name.
  const auto arguments = JXLConverter::encoderArguments(JXLConverter::QualityMode::visual, "{}",
                                                        out / "{}.jxl", 7, threads, true);
  // The cd makes ls print bare names, which xargs then runs through cjxl, up to `concurrent` at a
  // time.
  std::string command = "cd " + quoted(photos.string()) + " && ls *.jpg | xargs -P " +
                        std::to_string(concurrent) + " -I{} " + quoted(encoder.string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  const auto start = std::chrono::steady_clock::now();
  // xargs exits non-zero when any cjxl run fails, so a single failed photo ends the benchmark.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cjxl failed under xargs");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Rounds::total() const { return std::accumulate(seconds.begin(), seconds.end(), 0.0); }

std::string Rounds::text() const {
  std::string text;
  char buffer[32];
  for (double value : seconds) {
    std::snprintf(buffer, sizeof buffer, " %.2f s", value);
    text += buffer;
  }
  return text;
}

void printComparison(const std::string& nimbraLabel, const Rounds& nimbra, const Rounds& baseline,
                     int concurrent, const std::string& ratioLabel) {
  std::printf("%s, %d 12-MP JPEGs, %d at a time:%s\n", nimbraLabel.c_str(), batchPhotos, concurrent,
              nimbra.text().c_str());
  std::printf("baseline, the same cjxl commands under xargs -P %d:%s\n", concurrent,
              baseline.text().c_str());
  // With baseline rounds totalling 36 s and Nimbra's 30 s, this prints 1.20.
  std::printf("%s: %.2f\n", ratioLabel.c_str(), baseline.total() / nimbra.total());
}

}  // namespace bench
