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
#include "Converter.h"
#include "Paths.h"
#include "WorkFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 8;
// Alternating rounds of each side; the machine's other work disturbs single rounds a lot.
constexpr int kRounds = 3;
constexpr int kWidth = 4000;  // 12 megapixels
constexpr int kHeight = 3000;

// A smooth gradient with sensor-like noise: flat images would make the encoder's work unreal.
void writePhoto(const fs::path& file, int seed, int width = kWidth, int height = kHeight) {
  using vips::VImage;
  VImage xy = VImage::xyz(width, height);
  VImage red = xy[0].linear(200.0 / width, 30.0);
  VImage green = xy[1].linear(180.0 / height, 40.0);
  VImage blue = (xy[0] + xy[1]).linear(150.0 / (width + height), 60.0);
  VImage noise =
      VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)->set("seed", seed));
  VImage photo = (red.bandjoin(green).bandjoin(blue) + noise).cast(VIPS_FORMAT_UCHAR);
  photo = photo.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  photo.jpegsave(file.c_str(), VImage::option()->set("Q", 90));
}

void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

AppModel::Environment benchEnvironment(const fs::path& work) {
  AppModel::Environment environment;
  environment.settingsPath = fromFsPath(work / "settings.json");
  environment.endDelay = std::chrono::milliseconds(0);
  return environment;
}

double throughSession(const fs::path& photos, const fs::path& out, const fs::path& work) {
  emptyFolder(out);
  AppModel model(benchEnvironment(work));
  model.setCustomFolder(fromFsPath(out));
  model.setUseCustomFolder(true);
  QElapsedTimer clock;
  clock.start();
  model.addPaths({fromFsPath(photos)});
  if (!QTest::qWaitFor([&] { return model.report().has_value(); }, 3600 * 1000))
    throw std::runtime_error("the session did not end");
  const double seconds = clock.nsecsElapsed() / 1e9;
  if (model.finished().size() != kPhotos) throw std::runtime_error("the session failed a photo");
  return seconds;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

double throughXargs(const fs::path& encoder, const fs::path& photos, const fs::path& out,
                    AppModel::Concurrency bound) {
  emptyFolder(out);
  const auto arguments =
      encoderArguments(QualityMode::visual, "{}", out / "{}.jxl", 7, bound.threadsPerJob, true);
  std::string command = "cd " + quoted(photos.string()) + " && ls *.jpg | xargs -P " +
                        std::to_string(bound.maxConcurrent) + " -I{} " + quoted(encoder.string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  QElapsedTimer clock;
  clock.start();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cjxl failed under xargs");
  return clock.nsecsElapsed() / 1e9;
}

std::string secondsList(const std::vector<double>& rounds) {
  std::string text;
  char buffer[32];
  for (double seconds : rounds) {
    std::snprintf(buffer, sizeof buffer, " %.2f s", seconds);
    text += buffer;
  }
  return text;
}

void sessionThroughput(const fs::path& work) {
  const auto& encoder = encoderURL();
  if (!encoder) throw std::runtime_error("no cjxl found");
  const fs::path photos = work / "photos";
  fs::create_directories(photos);
  for (int i = 1; i <= kPhotos; ++i)
    writePhoto(photos / ("photo-" + std::to_string(i) + ".jpg"), i);

  const auto bound = AppModel::concurrencyFor(QThread::idealThreadCount());
  std::vector<double> sessionRounds, baselineRounds;
  for (int round = 0; round < kRounds; ++round) {
    sessionRounds.push_back(throughSession(photos, work / "session", work));
    baselineRounds.push_back(throughXargs(*encoder, photos, work / "baseline", bound));
  }
  std::printf("session, %d 12-MP JPEGs, %d at a time:%s\n", kPhotos, bound.maxConcurrent,
              secondsList(sessionRounds).c_str());
  std::printf("baseline, the same cjxl commands under xargs -P %d:%s\n", bound.maxConcurrent,
              secondsList(baselineRounds).c_str());
  // Each side's fastest round is the one least disturbed by whatever else the machine does.
  std::printf("session throughput ratio (nimbra/baseline): %.2f\n",
              *std::min_element(baselineRounds.begin(), baselineRounds.end()) /
                  *std::min_element(sessionRounds.begin(), sessionRounds.end()));
}

void addTenThousand(const fs::path& work) {
  const fs::path tree = work / "tree";
  for (int folder = 0; folder < 100; ++folder) {
    const fs::path dir = tree / ("folder " + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 100; ++file)
      std::ofstream(dir / ("IMG_" + std::to_string(file) + ".jpg")) << "tiny";
  }
  AppModel model(benchEnvironment(work));
  model.togglePause();  // adding alone, not converting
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
  writePhoto(queued / "photo-0.jpg", 7);
  // Links to one camera-sized photo: a thousand previews to make, without gigabytes on disk.
  for (int i = 1; i < 1000; ++i)
    fs::create_hard_link(queued / "photo-0.jpg", queued / ("photo-" + std::to_string(i) + ".jpg"));
  AppModel model(benchEnvironment(work));
  model.togglePause();
  model.addPaths({fromFsPath(queued)});
  const auto allPreviews = [&] {
    return std::all_of(model.items().begin(), model.items().end(),
                       [](const ImageItem& item) { return item.thumbnail != nullptr; });
  };
  if (!QTest::qWaitFor(allPreviews, 600 * 1000)) throw std::runtime_error("previews missing");
  (void)QTest::qWaitFor([&] { return model.hasBackdropImage(); }, 60 * 1000);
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
