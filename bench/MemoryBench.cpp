// Memory under hostile input, for a large flat photo, and the accuracy of the memory model.
// Prints
//   peak memory while converting hostile files: N MB
// (Nimbra and its children together, sampled every few milliseconds, while one session gets a
// pixel bomb of every kind, files that are no photo under photo names, and a photo of a
// 100-megapixel camera to convert to 1920 pixels),
//   peak memory converting a 60-MP flat photo, visual: N MB
// (a picture of one colour converted with what an 8-GB machine gives Nimbra's conversions; see
// flatPhotoPeak), and
//   memory model error: N %
// (the largest relative error of the foreseen peak of a conversion against the measured one,
// over every case measured, the 60-megapixel flat photo included: photographs, noisy, flat and
// printed pictures of 1 to 100 megapixels, lossy and lossless, JPEG kept exactly or not, efforts
// 1 to 9 and the compatible mode; each conversion runs alone in a process of its own, under a
// hard cap of 8 GB, so that its peak is its own). Conversions that would take more than the cap
// (flat pictures at effort 7 beyond 30 megapixels, efforts 8 and 9 beyond 12) are not measured:
// there the model is checked by extrapolation only. Each case is also printed, indented.
#include <spawn.h>
#include <sys/resource.h>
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
#include <map>
#include <thread>
#include <vips/vips8>

#include "AppModel.h"
#include "Batch.h"
#include "Converter.h"
#include "Fixtures.h"
#include "HostileFiles.h"
#include "MemoryModel.h"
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

// The processes below `root`, as each thread lists the children it started.
std::vector<pid_t> descendants(pid_t root) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{root};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(parent) + "/task", error)) {
      std::ifstream children(task.path() / "children");
      for (pid_t child; children >> child;) {
        found.push_back(child);
        parents.push_back(child);
      }
    }
  }
  return found;
}

// The resident memory of `root` and of every process below it, right now.
std::int64_t treeResident(pid_t root) {
  std::int64_t total = statusField(root, "VmRSS");
  for (const pid_t child : descendants(root)) total += statusField(child, "VmRSS");
  return total;
}

void hostilePeak(const fs::path& work) {
  const fs::path folder = work / "downloads";
  fs::create_directories(folder);
  for (const auto& file : hostile::pixelBombs()) hostile::write(folder, file);
  for (const auto& file : hostile::impostors()) hostile::write(folder, file);
  bench::writeCameraPhoto(folder / "camera.jpg", 3, 12000, 8400);

  AppModel::Environment environment;
  environment.settings =
      std::make_shared<Platform::SettingsStore>(fromFsPath(work / "settings.json"));
  environment.journalFolder = fromFsPath(work / "journal");
  environment.endDelay = std::chrono::milliseconds(0);
  AppModel model(std::move(environment));
  model.preferences().setMaxSize(MaxSize::web);

  std::atomic<bool> done = false;
  std::atomic<std::int64_t> sampled = 0;
  std::thread sampler([&] {
    while (!done) {
      sampled = std::max(sampled.load(), treeResident(::getpid()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  model.addPaths({fromFsPath(folder)});
  const bool ended =
      QTest::qWaitFor([&] { return model.sessionEnd().report().has_value(); }, 1800 * 1000);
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

// The pictures the model is measured on. Photographs hold detail everywhere; flat pictures
// hold long runs of equal pixels, which cjxl's search for repeated patches (effort 7 when lossy,
// 5 to 9 when lossless) holds in several more copies of the image.
enum class Picture { camera, noisy, flat, gradient, blank, sky, page };

const char* nameOf(Picture picture) {
  switch (picture) {
    case Picture::camera:
      return "camera";
    case Picture::noisy:
      return "noisy";
    case Picture::flat:
      return "flat";
    case Picture::gradient:
      return "gradient";
    case Picture::blank:
      return "blank";
    case Picture::sky:
      return "sky";
    case Picture::page:
      return "page";
  }
  return "";
}

// A 3:2 picture of `megapixels`, as a JPEG of quality 90 or a PNG, by the file's extension.
void writePicture(const fs::path& file, Picture picture, double megapixels) {
  using vips::VImage;
  const int width = int(std::lround(std::sqrt(megapixels * 1.5e6)));
  const int height = width * 2 / 3;
  const VImage xy = VImage::xyz(width, height);
  const auto noise = [&](double sigma, int seed) {
    return VImage::gaussnoise(
        width, height, VImage::option()->set("mean", 0.0)->set("sigma", sigma)->set("seed", seed));
  };
  // Smooth gradients in each channel, as light falls across a scene.
  const VImage gradients = xy[0]
                               .linear(200.0 / width, 30.0)
                               .bandjoin(xy[1].linear(180.0 / height, 40.0))
                               .bandjoin((xy[0] + xy[1]).linear(150.0 / (width + height), 60.0));
  const auto plain = [&](std::vector<double> colour) {
    return VImage::black(width, height, VImage::option()->set("bands", 3)).linear(1.0, colour);
  };
  VImage image;
  switch (picture) {
    case Picture::camera:  // sensor noise over the gradients
      image = gradients + noise(6, 3);
      break;
    case Picture::noisy:  // a high sensitivity's noise, different in each channel
      image = gradients + noise(30, 5).bandjoin(noise(30, 6)).bandjoin(noise(30, 7));
      break;
    case Picture::flat:  // one colour: a studio backdrop
      image = plain({120, 150, 190});
      break;
    case Picture::gradient:
      image = gradients;
      break;
    case Picture::blank:  // a blank page
      image = plain({255, 255, 255});
      break;
    case Picture::sky: {  // blue fading upwards, soft clouds, a faint grain
      VImage clouds = VImage::gaussnoise(
                          width / 64 + 2, height / 64 + 2,
                          VImage::option()->set("mean", 0.0)->set("sigma", 25.0)->set("seed", 11))
                          .resize(64.0, VImage::option()->set("kernel", VIPS_KERNEL_CUBIC))
                          .crop(0, 0, width, height);
      const VImage light = xy[1].linear(-80.0 / height, 200.0);
      image = (light.linear(0.5, 20.0) + clouds)
                  .bandjoin(light.linear(0.8, 30.0) + clouds)
                  .bandjoin(light + 50.0 + clouds) +
              noise(1.0, 12);
      break;
    }
    case Picture::page: {  // lines of dark print on white
      const int cellsX = (width + 3) / 4, cellsY = (height + 3) / 4;
      const VImage ink =
          (VImage::gaussnoise(
               cellsX, cellsY,
               VImage::option()->set("mean", 0.0)->set("sigma", 1.0)->set("seed", 13)) > 0.6) &
          ((VImage::xyz(cellsX, cellsY)[1] % 12) < 6);
      const VImage grey = ink.zoom(4, 4).crop(0, 0, width, height).ifthenelse(30.0, 250.0);
      image = grey.bandjoin(grey).bandjoin(grey);
      break;
    }
  }
  image = image.cast(VIPS_FORMAT_UCHAR)
              .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  if (file.extension() == ".png") {
    image.pngsave(file.c_str());
  } else {
    image.jpegsave(file.c_str(), VImage::option()->set("Q", 90));
  }
}

struct Case {
  Picture picture;
  double megapixels;
  const char* format;  // "jpg" (read by cjxl itself unless resized) or "png"
  QualityMode mode;
  int effort;
  std::optional<int> maxPixels = std::nullopt;
};

// No measurement here may take more memory than this, whatever the model foresees: the
// machine the benchmark runs on is shared.
constexpr std::int64_t kMeasurementCap = std::int64_t(8) << 30;
// Large enough that no case steps down: each is measured at the effort it names.
constexpr std::int64_t kAmpleBudget = std::int64_t(1) << 40;

// Runs one conversion in a process of its own (this program with --measure) under a hard cap of
// kMeasurementCap on its private memory and its encoder's, and returns its peak: the larger of
// what the process grew by while it decoded and the encoder child's peak.
std::int64_t measuredPeak(const std::string& self, const fs::path& photo, const Case& c,
                          std::int64_t budget, const fs::path& out) {
  const std::vector<std::string> arguments{self,
                                           "--measure",
                                           photo.string(),
                                           std::string(rawValue(c.mode)),
                                           std::to_string(c.effort),
                                           std::to_string(c.maxPixels.value_or(0)),
                                           std::to_string(budget),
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
  // Private writable memory, the resource the encoder's own limit is set on: the address space
  // would also count what cjxl reserves without using it.
  const rlimit cap{rlim_t(kMeasurementCap), rlim_t(kMeasurementCap)};
  if (::setrlimit(RLIMIT_DATA, &cap) != 0) return 1;
  const fs::path photo = argv[2];
  const ConvertOptions options{
      .mode = qualityModeFromRaw(argv[3]).value(),
      .effort = std::atoi(argv[4]),
      .threads = 1,
      .maxPixels = std::atoi(argv[5]) > 0 ? std::optional<int>(std::atoi(argv[5])) : std::nullopt,
      .memoryBudget = std::stoll(argv[6])};
  (void)imageProperties(photo);  // the libraries start before the baseline is taken
  const std::int64_t before = statusField(::getpid(), "VmRSS");
  // The encoder's own high-water mark, read while it runs: the one the system keeps for waited
  // children also counts this process's, whose memory a child shares until it starts the
  // encoder. Each process's last reading stands: its mark only grows.
  std::atomic<bool> done = false;
  std::map<pid_t, std::int64_t> marks;
  std::thread sampler([&] {
    while (!done) {
      for (const pid_t child : descendants(::getpid())) {
        if (const std::int64_t mark = statusField(child, "VmHWM"); mark > 0) marks[child] = mark;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto result = convert(photo, argv[7], options);
  done = true;
  sampler.join();
  if (!result) {
    std::cerr << describe(result.error()) << '\n';
    return 1;
  }
  std::int64_t encoder = 0;
  for (const auto& [child, mark] : marks) encoder = std::max(encoder, mark);
  std::printf("%lld\n",
              static_cast<long long>(std::max(statusField(::getpid(), "VmHWM") - before, encoder)));
  return 0;
}

fs::path pictureFile(const fs::path& work, const Case& c) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%gMP.%s", nameOf(c.picture), c.megapixels, c.format);
  const fs::path file = work / name;
  if (!fs::exists(file)) writePicture(file, c.picture, c.megapixels);
  return file;
}

// A 60-megapixel picture of one colour, the hungriest kind for cjxl at effort 7 (11 to 13 GB
// there), converted in visual mode with what an 8-GB machine, or an 8-GB control group, gives
// Nimbra's conversions: the goal is that such a machine converts photos of this size of every
// kind. On a machine with memory enough for effort 7 (a 24-GB one gives its conversions about
// 15 GB) the same photo converts at effort 7 and takes what that effort takes. Returns the
// model's relative error on it.
double flatPhotoPeak(const std::string& self, const fs::path& work) {
  const Case c{Picture::flat, 60, "jpg", QualityMode::visual, 7};
  const fs::path photo = pictureFile(work, c);
  const std::int64_t budget = conversionMemoryBudget(std::int64_t(8) << 30);
  const ConvertOptions options{
      .mode = c.mode, .effort = c.effort, .threads = 1, .memoryBudget = budget};
  const auto needs = conversionMemory(photo, options).value();
  const std::int64_t measured = measuredPeak(self, photo, c, budget, work / "out");
  fs::remove_all(work / "out");
  std::printf("  %s, %lld MB, budget %lld MB: effort %d, foreseen %lld MB (%+.0f %%)\n",
              photo.filename().c_str(), static_cast<long long>(fs::file_size(photo) / MB),
              static_cast<long long>(budget / MB), needs.effort,
              static_cast<long long>(needs.peak / MB),
              100 * double(needs.peak - measured) / double(measured));
  std::printf("peak memory converting a 60-MP flat photo, visual: %lld MB\n",
              static_cast<long long>(measured / MB));
  std::fflush(stdout);
  return double(needs.peak - measured) / double(measured);
}

// `largest`: the largest relative error of the cases measured before.
void modelError(const std::string& self, const fs::path& work, double largest) {
  using enum Picture;
  constexpr QualityMode visual = QualityMode::visual, compact = QualityMode::compact,
                        lossless = QualityMode::lossless, compatible = QualityMode::compatible;
  // Every case's foreseen peak stays well under kMeasurementCap. Flat pictures at effort 7 take
  // about 125 bytes a pixel, so they are measured up to 30 megapixels and the model's line is
  // taken beyond by extrapolation (60 megapixels would need about 7.5 GB, 100 about 12.5 GB);
  // efforts 8 and 9 (260 bytes a pixel) likewise up to 12 megapixels.
  const std::vector<Case> cases{
      // Lossy, the JPEG read by cjxl itself.
      {camera, 4, "jpg", visual, 7},
      {camera, 24, "jpg", visual, 7},
      {camera, 60, "jpg", visual, 7},
      {camera, 100, "jpg", visual, 6},
      {noisy, 12, "jpg", visual, 7},
      {flat, 4, "jpg", visual, 7},
      {flat, 12, "jpg", visual, 7},
      {flat, 30, "jpg", visual, 7},
      {flat, 100, "jpg", visual, 6},
      {gradient, 12, "jpg", visual, 7},
      {blank, 12, "jpg", visual, 7},
      {sky, 12, "jpg", visual, 7},
      {page, 12, "jpg", visual, 7},
      {camera, 4, "jpg", visual, 1},
      {camera, 4, "jpg", visual, 3},
      {camera, 12, "jpg", visual, 5},
      {flat, 12, "jpg", visual, 5},
      {sky, 60, "jpg", visual, 6},
      {camera, 12, "jpg", compact, 7},
      {camera, 4, "jpg", visual, 8},
      {flat, 4, "jpg", visual, 9},
      {camera, 12, "jpg", visual, 9},
      // Lossy from decoded pixels, and downscaled.
      {camera, 12, "png", visual, 7},
      {flat, 12, "png", visual, 7},
      {sky, 4, "png", visual, 7},
      {camera, 48, "jpg", visual, 7, 1920},
      // Lossless from pixels.
      {camera, 4, "png", lossless, 1},
      {camera, 12, "png", lossless, 3},
      {flat, 12, "png", lossless, 3},
      {camera, 4, "png", lossless, 7},
      {flat, 12, "png", lossless, 7},
      {page, 4, "png", lossless, 6},
      {gradient, 4, "png", lossless, 5},
      {camera, 2, "png", lossless, 9},
      {camera, 60, "png", lossless, 2},
      // Lossless, the JPEG kept exactly.
      {camera, 4, "jpg", lossless, 7},
      {camera, 24, "jpg", lossless, 7},
      {flat, 24, "jpg", lossless, 7},
      {noisy, 12, "jpg", lossless, 9},
      {camera, 100, "jpg", lossless, 7},
      // Nimbra's own cjpegli.
      {camera, 4, "jpg", compatible, 7},
      {camera, 24, "jpg", compatible, 7},
      {flat, 24, "jpg", compatible, 7},
      {camera, 100, "jpg", compatible, 7},
  };
  for (const Case& c : cases) {
    const fs::path photo = pictureFile(work, c);
    const ConvertOptions options{.mode = c.mode,
                                 .effort = c.effort,
                                 .threads = 1,
                                 .maxPixels = c.maxPixels,
                                 .memoryBudget = kAmpleBudget};
    const std::int64_t foreseen = conversionMemory(photo, options).value().peak;
    if (foreseen > kMeasurementCap * 7 / 8)
      throw std::runtime_error(photo.filename().string() + " would take too much to measure");
    const std::int64_t measured = measuredPeak(self, photo, c, kAmpleBudget, work / "out");
    fs::remove_all(work / "out");
    const double error = double(foreseen - measured) / double(measured);
    largest = std::max(largest, std::abs(error));
    std::printf("  %s e%d %s%s: foreseen %lld MB, measured %lld MB (%+.0f %%)\n",
                std::string(rawValue(c.mode)).c_str(), c.effort, photo.filename().c_str(),
                c.maxPixels ? " to 1920 px" : "", static_cast<long long>(foreseen / MB),
                static_cast<long long>(measured / MB), error * 100);
    std::fflush(stdout);
    // The pictures of 60 megapixels and more are large files; each is used once.
    if (c.megapixels >= 60) fs::remove(photo);
  }
  std::printf("memory model error: %.0f %%\n", largest * 100);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == "--measure") {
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
    const double flatPhotoError = flatPhotoPeak(self, work);
    modelError(self, work, std::abs(flatPhotoError));
  } catch (const std::exception& error) {
    std::cerr << "memory_bench: " << error.what() << '\n';
    status = 1;
  }
  removeQuietly(work);
  return status;
}
