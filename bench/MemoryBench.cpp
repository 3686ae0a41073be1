// Memory under hostile input and the accuracy of the memory model. Prints
//   peak memory while converting hostile files: N MB
// (Nimbra and its children together, sampled every few milliseconds, while one session gets a
// pixel bomb of every kind, files that are no photo under photo names, and a photo of a
// 100-megapixel camera to convert to 1920 pixels), and
//   memory model error: N %
// (the largest relative error of the foreseen peak of a conversion against the measured one,
// over photos of camera sizes in every row of the conversion table, both efforts and the
// compatible mode; each conversion runs alone in a process of its own, so that its peak is its
// own). Each case is also printed, indented.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <vips/vips8>

#include "AppModel.h"
#include "Batch.h"
#include "Converter.h"
#include "Fixtures.h"
#include "HostileFiles.h"
#include "Paths.h"
#include "PeakMemory.h"
#include "WorkFiles.h"

extern char** environ;

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t MB = 1'000'000;

std::int64_t statusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size())) * 1024;
  }
  return 0;
}

// The resident memory of `root` and of every process below it, right now.
std::int64_t treeResident(pid_t root) {
  std::int64_t total = statusField(root, "VmRSS");
  std::vector<pid_t> parents{root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    // Each thread lists the children it started.
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(parent) + "/task", error)) {
      std::ifstream children(task.path() / "children");
      for (pid_t child; children >> child;) {
        total += statusField(child, "VmRSS");
        parents.push_back(child);
      }
    }
  }
  return total;
}

void hostilePeak(const fs::path& work) {
  const fs::path folder = work / "downloads";
  fs::create_directories(folder);
  for (const auto& file : hostile::pixelBombs()) hostile::write(folder, file);
  for (const auto& file : hostile::impostors()) hostile::write(folder, file);
  bench::writeCameraPhoto(folder / "camera.jpg", 3, 12000, 8400);

  AppModel::Environment environment;
  environment.settingsPath = fromFsPath(work / "settings.json");
  environment.journalFolder = fromFsPath(work / "journal");
  environment.endDelay = std::chrono::milliseconds(0);
  AppModel model(std::move(environment));
  model.setMaxSize(MaxSize::web);

  std::atomic<bool> done = false;
  std::atomic<std::int64_t> sampled = 0;
  std::thread sampler([&] {
    while (!done) {
      sampled = std::max(sampled.load(), treeResident(::getpid()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  model.addPaths({fromFsPath(folder)});
  const bool ended = QTest::qWaitFor([&] { return model.report().has_value(); }, 1800 * 1000);
  done = true;
  sampler.join();
  if (!ended) throw std::runtime_error("the hostile session did not end");
  int converted = 0;
  for (const ImageItem& item : model.items()) {
    if (item.status.kind() == ItemKind::done) ++converted;
  }
  if (converted != 1) throw std::runtime_error("the camera photo did not convert alone");
  // The sampled total misses what lives between two samples; neither this process's own peak
  // nor an encoder's can be missed.
  const std::int64_t peak =
      std::max({sampled.load(), statusField(::getpid(), "VmHWM"), peak::childResident()});
  std::printf("  %d hostile files failed, the camera photo converted\n",
              int(model.items().size()) - 1);
  std::printf("peak memory while converting hostile files: %lld MB\n",
              static_cast<long long>(peak / MB));
}

struct Case {
  std::string photo;  // a file name in the work folder
  int megapixels;
  QualityMode mode;
  int effort;
  std::optional<int> maxPixels;
};

// Runs one conversion in a process of its own (this program with --measure) and returns its
// peak: the larger of what the process grew by while it decoded and the encoder child's peak.
std::int64_t measuredPeak(const std::string& self, const fs::path& photo, const Case& c,
                          const fs::path& out) {
  const std::vector<std::string> arguments{self,
                                           "--measure",
                                           photo.string(),
                                           std::string(rawValue(c.mode)),
                                           std::to_string(c.effort),
                                           std::to_string(c.maxPixels.value_or(0)),
                                           out.string()};
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (error != 0) throw std::runtime_error("cannot run the measurement");
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
    throw std::runtime_error("the conversion of " + photo.filename().string() + " failed");
  return std::stoll(text);
}

int measure(char** argv) {
  const fs::path photo = argv[2];
  const ConvertOptions options{.mode = qualityModeFromRaw(argv[3]).value(),
                               .effort = std::atoi(argv[4]),
                               .threads = 1,
                               .maxPixels = std::atoi(argv[5]) > 0
                                                ? std::optional<int>(std::atoi(argv[5]))
                                                : std::nullopt};
  (void)imageProperties(photo);  // the libraries start before the baseline is taken
  const std::int64_t before = statusField(::getpid(), "VmRSS");
  const auto result = convert(photo, argv[6], options);
  if (!result) {
    std::cerr << describe(result.error()) << '\n';
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(std::max(
                            statusField(::getpid(), "VmHWM") - before, peak::childResident())));
  return 0;
}

void modelError(const std::string& self, const fs::path& work) {
  const std::vector<Case> cases{
      {"camera.jpg", 4, QualityMode::visual, 7, {}},
      {"camera.jpg", 12, QualityMode::visual, 7, {}},
      {"camera.jpg", 24, QualityMode::visual, 7, {}},
      {"camera.jpg", 12, QualityMode::compact, 7, {}},
      {"scan.png", 12, QualityMode::visual, 7, {}},
      {"scan.tif", 12, QualityMode::visual, 7, {}},
      {"camera.jpg", 48, QualityMode::visual, 7, 1920},
      {"camera.jpg", 4, QualityMode::lossless, 7, {}},
      {"camera.jpg", 24, QualityMode::lossless, 7, {}},
      {"scan.png", 2, QualityMode::lossless, 7, {}},
      {"scan.png", 6, QualityMode::lossless, 7, {}},
      {"camera.jpg", 1, QualityMode::visual, 9, {}},
      {"camera.jpg", 4, QualityMode::visual, 9, {}},
      {"scan.png", 2, QualityMode::visual, 9, {}},
      {"camera.jpg", 12, QualityMode::lossless, 9, {}},
      {"scan.png", 1, QualityMode::lossless, 9, {}},
      {"camera.jpg", 4, QualityMode::compatible, 7, {}},
      {"camera.jpg", 12, QualityMode::compatible, 7, {}},
      {"camera.jpg", 24, QualityMode::compatible, 7, {}},
      {"scan.png", 12, QualityMode::compatible, 7, {}},
  };
  double largest = 0;
  for (const Case& c : cases) {
    // 3:2 photos of the given size, made once each.
    const int width = int(std::lround(std::sqrt(c.megapixels * 1.5e6)));
    const int height = width * 2 / 3;
    const fs::path photo =
        work / (std::to_string(c.megapixels) + "MP-" + c.photo);
    if (!fs::exists(photo)) {
      if (photo.extension() == ".jpg") {
        bench::writeCameraPhoto(photo, c.megapixels, width, height);
      } else {
        fixtures::writePhoto(photo, {.width = width, .height = height});
      }
    }
    const ConvertOptions options{
        .mode = c.mode, .effort = c.effort, .threads = 1, .maxPixels = c.maxPixels};
    const std::int64_t foreseen = conversionMemory(photo, options).value();
    const std::int64_t measured = measuredPeak(self, photo, c, work / "out");
    fs::remove_all(work / "out");
    const double error = double(foreseen - measured) / double(measured);
    largest = std::max(largest, std::abs(error));
    std::printf("  %s e%d %s%s: foreseen %lld MB, measured %lld MB (%+.0f %%)\n",
                std::string(rawValue(c.mode)).c_str(), c.effort, photo.filename().c_str(),
                c.maxPixels ? " to 1920 px" : "", static_cast<long long>(foreseen / MB),
                static_cast<long long>(measured / MB), error * 100);
    std::fflush(stdout);
  }
  std::printf("memory model error: %.0f %%\n", largest * 100);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--measure") {
    QCoreApplication application(argc, argv);
    return measure(argv);
  }
  QCoreApplication application(argc, argv);
  if (VIPS_INIT(argv[0]) != 0) return 1;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path work = fs::temp_directory_path() / ("nimbra-bench-" + newUUID());
  int status = 0;
  try {
    fs::create_directories(work);
    hostilePeak(work);
    modelError(self, work);
  } catch (const std::exception& error) {
    std::cerr << "memory_bench: " << error.what() << '\n';
    status = 1;
  }
  removeQuietly(work);
  return status;
}
