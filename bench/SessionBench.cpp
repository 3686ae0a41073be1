// The session model under load: a batch of camera-sized JPEGs through the whole session (adding,
// scheduling, placement, session end) against the same cjxl command lines under xargs; how
// long adding a folder tree of ten thousand files takes on the main thread; and the memory of
// a thousand queued photos with their previews.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vips/vips8>

#include "AppModel.h"
#include "Batch.h"
#include "BatchSession.h"
#include "Converter.h"
#include "Paths.h"
#include "WorkFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

double throughSession(const fs::path& photos, const fs::path& out, const fs::path& work) {
  bench::emptyFolder(out);
  AppModel model(bench::sessionEnvironment(work));
  model.preferences().setCustomFolder(fromFsPath(out));
  model.preferences().setUseCustomFolder(true);
  return bench::timeBatch(model, photos);
}

void sessionThroughput(const fs::path& work) {
  const auto& encoder = encoderURL();
  if (!encoder) throw std::runtime_error("no cjxl found");
  const fs::path photos = work / "photos";
  bench::writeBatch(photos);
  const auto bound = Scheduler::concurrencyFor(QThread::idealThreadCount());
  bench::Rounds session, baseline;
  for (int round = 0; round < bench::rounds; ++round) {
    session.seconds.push_back(throughSession(photos, work / "session", work));
    baseline.seconds.push_back(bench::throughXargs(*encoder, photos, work / "baseline",
                                                   bound.maxConcurrent, bound.threadsPerJob));
  }
  bench::printComparison("session", session, baseline, bound.maxConcurrent,
                         "session throughput ratio (nimbra/baseline)");
}

void addTenThousand(const fs::path& work) {
  const fs::path tree = work / "tree";
  for (int folder = 0; folder < 100; ++folder) {
    const fs::path dir = tree / ("folder " + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 100; ++file)
      std::ofstream(dir / ("IMG_" + std::to_string(file) + ".jpg")) << "tiny";
  }
  AppModel model(bench::sessionEnvironment(work));
  model.scheduler().togglePause();  // adding alone, not converting
  QElapsedTimer clock;
  clock.start();
  model.addPaths({fromFsPath(tree)});
  const qint64 addMs = clock.elapsed();
  if (model.items().size() != 10000) throw std::runtime_error("add missed files");
  // The previews run behind the gate off the main thread: the event loop keeps answering.
  qint64 slowestTurn = 0;
  QElapsedTimer turn;
  for (int i = 0; i < 50; ++i) {
    turn.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    slowestTurn = std::max(slowestTurn, turn.elapsed());
    QThread::msleep(2);
  }
  std::printf("add 10000 files: %lld ms\n", static_cast<long long>(addMs));
  std::printf("slowest event-loop turn while their previews load: %lld ms\n",
              static_cast<long long>(slowestTurn));
}

long peakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void thousandQueued(const fs::path& work) {
  const fs::path queued = work / "queued";
  fs::create_directories(queued);
  bench::writeCameraPhoto(queued / "photo-0.jpg", 7);
  // Links to one camera-sized photo: a thousand previews to make, without gigabytes on disk.
  for (int i = 1; i < 1000; ++i)
    fs::create_hard_link(queued / "photo-0.jpg", queued / ("photo-" + std::to_string(i) + ".jpg"));
  AppModel model(bench::sessionEnvironment(work));
  model.scheduler().togglePause();
  model.addPaths({fromFsPath(queued)});
  const auto allPreviews = [&] {
    return std::all_of(model.items().begin(), model.items().end(),
                       [](const ImageItem& item) { return item.thumbnail != nullptr; });
  };
  if (!QTest::qWaitFor(allPreviews, 600 * 1000)) throw std::runtime_error("previews missing");
  std::printf("peak RSS for 1000 queued photos: %ld MB\n", peakResidentKilobytes() / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (VIPS_INIT(argv[0]) != 0) return 1;
  const fs::path work = fs::temp_directory_path() / ("nimbra-bench-" + newUUID());
  int status = 0;
  try {
    fs::create_directories(work);
    // Memory first, so that the peak is this scenario's alone.
    thousandQueued(work);
    addTenThousand(work);
    sessionThroughput(work);
  } catch (const std::exception& error) {
    std::cerr << "session_bench: " << error.what() << '\n';
    status = 1;
  }
  removeQuietly(work);
  return status;
}
