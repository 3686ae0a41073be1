// How fast the engine converts a batch of camera-sized JPEGs, compared with running the very
// same cjxl command lines directly, two at a time, through xargs.
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vips/vips8>

#include "Converter.h"
#include "WorkFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 8;
constexpr int kWidth = 4000;  // 12 megapixels
constexpr int kHeight = 3000;
constexpr int kConcurrent = 2;  // the session's bound on a two-core machine
constexpr ConvertOptions kOptions{.mode = QualityMode::visual,
                                  .effort = 7,
                                  .threads = 1,
                                  .maxPixels = std::nullopt,
                                  .overwrite = true};

// A smooth gradient with sensor-like noise: flat images would make the encoder's work unreal.
void writePhoto(const fs::path& file, int seed) {
  using vips::VImage;
  VImage xy = VImage::xyz(kWidth, kHeight);
  VImage red = xy[0].linear(200.0 / kWidth, 30.0);
  VImage green = xy[1].linear(180.0 / kHeight, 40.0);
  VImage blue = (xy[0] + xy[1]).linear(150.0 / (kWidth + kHeight), 60.0);
  VImage noise =
      VImage::gaussnoise(kWidth, kHeight, VImage::option()->set("sigma", 6.0)->set("seed", seed));
  VImage photo = (red.bandjoin(green).bandjoin(blue) + noise).cast(VIPS_FORMAT_UCHAR);
  photo = photo.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  photo.jpegsave(file.c_str(), VImage::option()->set("Q", 90));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

double throughEngine(const std::vector<fs::path>& photos, const fs::path& out) {
  emptyFolder(out);
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < kConcurrent; ++i) {
    workers.emplace_back([&] {
      for (std::size_t n = next++; n < photos.size(); n = next++) {
        if (!convert(photos[n], out, kOptions)) ++failures;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  const double seconds = secondsSince(start);
  if (failures > 0) throw std::runtime_error("the engine failed on a photo");
  return seconds;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

double throughXargs(const fs::path& encoder, const fs::path& photosFolder, const fs::path& out) {
  emptyFolder(out);
  // The engine's own arguments for a JPEG read directly, with xargs filling in the name.
  const auto arguments = encoderArguments(kOptions.mode, "{}", out / "{}.jxl", kOptions.effort,
                                          kOptions.threads, true);
  std::string command = "cd " + quoted(photosFolder.string()) + " && ls *.jpg | xargs -P " +
                        std::to_string(kConcurrent) + " -I{} " + quoted(encoder.string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cjxl failed under xargs");
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (VIPS_INIT(argv[0]) != 0) return 1;
  const auto& encoder = encoderURL();
  if (!encoder) {
    std::cerr << "engine_throughput: no cjxl found\n";
    return 1;
  }

  const fs::path work = fs::temp_directory_path() / ("nimbra-bench-" + newUUID());
  try {
    fs::create_directories(work / "photos");
    std::vector<fs::path> photos;
    for (int i = 1; i <= kPhotos; ++i) {
      photos.push_back(work / "photos" / ("photo-" + std::to_string(i) + ".jpg"));
      writePhoto(photos.back(), i);
    }

    // Alternating rounds share whatever else the machine is doing; each side's fastest round
    // is the one least disturbed by it.
    std::vector<double> engineRounds;
    std::vector<double> baselineRounds;
    for (int round = 0; round < 2; ++round) {
      engineRounds.push_back(throughEngine(photos, work / "engine"));
      baselineRounds.push_back(throughXargs(*encoder, work / "photos", work / "baseline"));
    }
    const double engineSeconds = *std::min_element(engineRounds.begin(), engineRounds.end());
    const double baselineSeconds = *std::min_element(baselineRounds.begin(), baselineRounds.end());
    std::printf("engine, %d 12-MP JPEGs, %d at a time: %.2f s, %.2f s\n", kPhotos, kConcurrent,
                engineRounds[0], engineRounds[1]);
    std::printf("baseline, the same cjxl commands under xargs -P %d: %.2f s, %.2f s\n", kConcurrent,
                baselineRounds[0], baselineRounds[1]);
    std::printf("throughput ratio (nimbra/baseline): %.2f\n", baselineSeconds / engineSeconds);
  } catch (const std::exception& error) {
    std::cerr << "engine_throughput: " << error.what() << '\n';
    removeQuietly(work);
    return 1;
  }
  removeQuietly(work);
  return 0;
}
