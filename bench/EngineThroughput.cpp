// How fast the engine converts a batch of camera-sized JPEGs, compared with running the very
// same cjxl command lines directly, two at a time, through xargs.
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vips/vips8>

#include "Batch.h"
#include "Converter.h"
#include "WorkFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

constexpr int kConcurrent = 2;  // the session's bound on a two-core machine
// throughXargs is given these same threads, and its arguments use visual mode at effort 7, so both
// sides ask cjxl for the same work.
constexpr ConvertOptions kOptions{.mode = QualityMode::visual,
                                  .effort = 7,
                                  .threads = 1,
                                  .maxPixels = std::nullopt,
                                  .overwrite = true};

double throughEngine(const std::vector<fs::path>& photos, const fs::path& out) {
  bench::emptyFolder(out);
  // Each worker takes the next index with an atomic increment, so each photo is converted once;
  // with 8 photos and 2 workers, each stops once the index it draws reaches 8.
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < kConcurrent; ++i) {
    workers.emplace_back([&] {
      for (std::size_t n = next++; n < photos.size(); n = next++) {
        // Failures are only counted inside the threads, because an exception escaping a
        // std::thread ends the program; the check comes after every worker has joined.
        if (!convert(photos[n], out, kOptions)) ++failures;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (failures > 0) throw std::runtime_error("the engine failed on a photo");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // libvips must be started before writeBatch draws photos with it.
  if (VIPS_INIT(argv[0]) != 0) return 1;
  const auto& encoder = encoderURL();
  if (!encoder) {
    std::cerr << "engine_throughput: no cjxl found\n";
    return 1;
  }

  // A fresh UUID in the name keeps separate runs from sharing a folder.
  const fs::path work = fs::temp_directory_path() / ("nimbra-bench-" + newUUID());
  try {
    const auto photos = bench::writeBatch(work / "photos");
    bench::Rounds engine, baseline;
    // The two sides alternate within each round, so a slow spell on the machine falls on both.
    for (int round = 0; round < bench::rounds; ++round) {
      engine.seconds.push_back(throughEngine(photos, work / "engine"));
      baseline.seconds.push_back(bench::throughXargs(*encoder, work / "photos", work / "baseline",
                                                     kConcurrent, kOptions.threads));
    }
    bench::printComparison("engine", engine, baseline, kConcurrent,
                           "throughput ratio (nimbra/baseline)");
  } catch (const std::exception& error) {
    std::cerr << "engine_throughput: " << error.what() << '\n';
    // The work folder is removed on failure as well as on success.
    removeQuietly(work);
    return 1;
  }
  removeQuietly(work);
  return 0;
}
