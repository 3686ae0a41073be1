// The main window's backdrop under a display (bench/run gives it a virtual one): the processor
// the aurora takes while it is the only thing moving, drawn as the application draws it on
// this machine; and the time from asking for a new photo of a folder of 24-megapixel JPEGs to
// the first frame that shows it.
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "AppModel.h"
#include "BackdropPhoto.h"
#include "BackdropSource.h"
#include "BackgroundWork.h"
#include "Batch.h"
#include "NimbraApp.h"
#include "Paths.h"
#include "QmlModules.h"
#include "Renderer.h"
#include "TemporaryHome.h"
#include "Wallpapers.h"

namespace {

double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Window {
  // As the program has it: one set of background threads for the backdrop and the views.
  std::unique_ptr<Platform::BackgroundWork> background =
      std::make_unique<Platform::BackgroundWork>(NimbraApp::backgroundThreads);
  std::unique_ptr<Wallpapers> wallpapers;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<NimbraApp> app;
  QQuickWindow* main = nullptr;
};

// The main window over a model and backdrop kept in `home`; the backdrop's landscapes come
// from `resources`.
Window openMain(const QString& home, const QString& resources) {
  Window window;
  const auto settings =
      std::make_shared<Platform::SettingsStore>(home + QStringLiteral("/nimbra.json"));
  Wallpapers::Environment backdrop;
  backdrop.settings = settings;
  backdrop.resourceFolder = resources;
  backdrop.background = window.background.get();
  window.wallpapers = std::make_unique<Wallpapers>(std::move(backdrop));
  AppModel::Environment session;
  session.settings = settings;
  window.model = std::make_unique<AppModel>(std::move(session));
  window.app =
      std::make_unique<NimbraApp>(NimbraApp::Models{.session = window.model.get(),
                                                    .wallpapers = window.wallpapers.get(),
                                                    .background = window.background.get()});
  window.main = window.app->openWindow(NimbraApp::mainWindow);
  if (!QTest::qWaitForWindowExposed(window.main))
    throw std::runtime_error("the window does not show");
  return window;
}

void auroraProcessor(const QString& home) {
  QDir().mkpath(home + QStringLiteral("/empty"));
  Window window = openMain(home, home + QStringLiteral("/empty"));
  QTest::qWait(2000);  // past start-up and the first frames
  QElapsedTimer clock;
  clock.start();
  const double before = processorSeconds();
  QTest::qWait(10000);
  const double used = processorSeconds() - before;
  std::printf("aurora CPU: %.1f %%\n", 100.0 * used / (clock.nsecsElapsed() / 1e9));
}

void backdropChange(const QString& home) {
  const QString photos = home + QStringLiteral("/photos");
  QDir().mkpath(photos);
  for (int i = 0; i < 2; ++i) {
    bench::writeCameraPhoto(toFsPath(photos + QStringLiteral("/photo %1.jpg").arg(i)), i, 6000,
                            4000);
  }
  Window window = openMain(home, home + QStringLiteral("/empty"));
  window.wallpapers->setFolder(photos);
  window.wallpapers->setSource(Wallpapers::Source::folder);
  if (!QTest::qWaitFor([&] { return window.wallpapers->hasImage(); }, 60000))
    throw std::runtime_error("no first photo");
  const BackdropSource& picture = window.app->backdrop();

  auto* photo = window.main->findChild<BackdropPhoto*>(QStringLiteral("backdropPhoto"));
  std::vector<double> times;
  for (int round = 0; round < 7; ++round) {
    QTest::qWait(1500);  // the last photo's cross-fade
    const int before = photo->shownId();
    bool drawn = false;
    // The first frame rendered once the composed new photo is in the window.
    const auto frame = QObject::connect(window.main, &QQuickWindow::frameSwapped, [&] {
      drawn = drawn || (photo->shownId() != before && photo->shownId() == picture.pictureId());
    });
    // Both photos as if just written: the backdrop keeps the photos it showed lately decoded,
    // and each change is to measure a photo's first showing, its decode included.
    for (int i = 0; i < 2; ++i) {
      std::filesystem::last_write_time(toFsPath(photos + QStringLiteral("/photo %1.jpg").arg(i)),
                                       std::filesystem::file_time_type::clock::now());
    }
    QElapsedTimer clock;
    clock.start();
    window.wallpapers->next();
    if (!QTest::qWaitFor([&] { return drawn; }, 60000))
      throw std::runtime_error("the new photo does not show");
    times.push_back(clock.nsecsElapsed() / 1e6);
    QObject::disconnect(frame);
  }
  std::sort(times.begin(), times.end());
  std::printf("backdrop change: %.0f ms\n", times[times.size() / 2]);
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QTemporaryDir home;
  bench::useTemporaryHome(home.path());
  Renderer::choose();
  useNimbraStyle();
  int status = 0;
  try {
    auroraProcessor(home.path() + QStringLiteral("/aurora"));
    backdropChange(home.path() + QStringLiteral("/change"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backdrop_bench: %s\n", error.what());
    status = 1;
  }
  return status;
}
