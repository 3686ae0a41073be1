// What proving results costs when originals are replaced: a batch of camera-sized JPEGs through
// the session model with every result decoded completely (and, for JPEGs kept without loss, the
// rebuilt JPEG compared with the photo) before its photo goes to the Trash, against the same
// batch without the proof. The Trash is a temporary one, never the user's. Beside the times, the
// processor time of both sides (this process and its encoders), which other work on a shared
// machine changes far less.
#include <sys/resource.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vips/vips8>

#include "AppModel.h"
#include "Batch.h"
#include "BatchSession.h"
#include "FreedesktopTrash.h"
#include "Paths.h"
#include "WorkFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

// Processor time used so far by this process and by its children that have ended.
double processorSeconds() {
  double seconds = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    seconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return seconds;
}

double replaceBatch(const fs::path& originals, const fs::path& work, QualityMode mode, bool prove,
                    double& processor) {
  const fs::path photos = work / "photos";
  bench::emptyFolder(photos);
  for (const auto& photo : fs::directory_iterator(originals))
    fs::copy_file(photo.path(), photos / photo.path().filename());
  fs::remove_all(work / "data" / "Trash");

  AppModel::Environment environment = bench::sessionEnvironment(work);
  environment.proveReplacements = prove;
  environment.services.trash = std::make_shared<Platform::FreedesktopTrash>();
  AppModel model(std::move(environment));
  model.preferences().setMode(mode);
  model.preferences().setReplaceOriginals(true);
  const double processorBefore = processorSeconds();
  const double seconds = bench::timeBatch(model, photos);
  processor += processorSeconds() - processorBefore;
  return seconds;
}

void proofCost(const fs::path& originals, const fs::path& work, QualityMode mode,
               const char* name) {
  bench::Rounds proven, unproven;
  double provenProcessor = 0;
  double unprovenProcessor = 0;
  for (int round = 0; round < bench::rounds; ++round) {
    proven.seconds.push_back(replaceBatch(originals, work, mode, true, provenProcessor));
    unproven.seconds.push_back(replaceBatch(originals, work, mode, false, unprovenProcessor));
  }
  std::printf("replacing %d 12-MP JPEGs, %s, proven:%s\n", bench::batchPhotos, name,
              proven.text().c_str());
  std::printf("the same without the proof:%s\n", unproven.text().c_str());
  std::printf("processor time, proven: %.2f s, without the proof: %.2f s (%+.1f %%)\n",
              provenProcessor, unprovenProcessor,
              (provenProcessor / unprovenProcessor - 1.0) * 100.0);
  std::printf("proof cost when replacing originals, %s: %.1f %%\n", name,
              (proven.total() / unproven.total() - 1.0) * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = fs::temp_directory_path() / ("nimbra-bench-" + newUUID());
  // The Trash of the benchmark lies in its own folder.
  ::setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  QCoreApplication application(argc, argv);
  if (VIPS_INIT(argv[0]) != 0) return 1;
  int status = 0;
  try {
    const fs::path originals = work / "originals";
    bench::writeBatch(originals);
    proofCost(originals, work, QualityMode::visual, "visual");
    proofCost(originals, work, QualityMode::lossless, "lossless");
  } catch (const std::exception& error) {
    std::cerr << "replace_bench: " << error.what() << '\n';
    status = 1;
  }
  removeQuietly(work);
  return status;
}
