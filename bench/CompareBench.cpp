// The comparison window over a 24-megapixel JPEG and its JPEG XL result, on the display it is
// given (bench/run gives it a virtual one) and with the renderer the application would choose.
// Prints
//   comparison ready for a 24-MP photo: N ms
//     (from openCompare to the first frame that shows both photos; the median of five)
//   longest frame gap while dragging the divider at 100 %: N ms
//     (the longest time between two frames while the pointer drags the divider for three
//     seconds, one move every 16 ms)
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AppModel.h"
#include "Batch.h"
#include "CompareModel.h"
#include "Converter.h"
#include "NimbraApp.h"
#include "Paths.h"
#include "QmlModules.h"
#include "Renderer.h"
#include "TemporaryHome.h"

namespace {

constexpr int kRuns = 5;

// Runs the event loop for `milliseconds` or until `quit` is called; unlike QTest::qWait it
// never sleeps, so frames come as they would in the application.
void runFor(int milliseconds, std::function<void(std::function<void()>)> started = {}) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  if (started) started([&loop] { loop.quit(); });
  loop.exec();
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
  return QTest::qWaitFor(condition, milliseconds);
}

class Bench {
 public:
  Bench(AppModel& model, NimbraApp& app, ImageItem item)
      : m_model(model), m_app(app), m_item(std::move(item)) {}

  QQuickWindow* sheet() const {
    QQuickWindow* main = m_app.window(NimbraApp::mainWindow);
    return main ? main->findChild<QQuickWindow*>(QStringLiteral("compareSheet")) : nullptr;
  }
  CompareModel* comparison() const { return m_app.windowState().compare(); }

  // Milliseconds from openCompare to the first frame drawn after both photos were handed over.
  double ready() {
    QElapsedTimer clock;
    clock.start();
    m_app.windowState().openCompare(m_item);
    CompareModel* opened = comparison();
    QQuickWindow* window = sheet();
    if (!opened || !window) return -1;
    bool loaded = false;
    double shown = -1;
    QObject::connect(opened, &CompareModel::loadFinished, window, [&] {
      loaded = true;
      m_decoded.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    runFor(60'000, [&](std::function<void()> quit) {
      QObject::connect(window, &QQuickWindow::frameSwapped, window, [&, quit] {
        if (!loaded || shown >= 0) return;
        shown = double(clock.nsecsElapsed()) / 1e6;
        quit();
      });
    });
    return opened->isLoaded() ? shown : -1;
  }

  void close() {
    m_app.windowState().setCompare(nullptr);
    waitUntil([&] { return sheet() == nullptr; }, 5000);
  }

  // The longest gap between two frames while the divider is dragged at 100 %.
  double longestGapWhileDragging() {
    m_app.windowState().openCompare(m_item);
    if (!waitUntil([&] { return comparison() && comparison()->isLoaded(); }, 60'000)) return -1;
    comparison()->setActualSize(true);
    QQuickWindow* window = sheet();
    auto* stage = window->findChild<QQuickItem*>(QStringLiteral("actualSizeScroller"));
    if (!stage) return -1;
    runFor(1500);  // the pictures turn into textures

    QElapsedTimer clock;
    std::vector<qint64> frames;
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [&] { frames.push_back(clock.nsecsElapsed()); });
    const QPointF middle = stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2));
    const qreal reach = stage->width() * 0.4;
    clock.start();
    QTest::mousePress(window, Qt::LeftButton, {}, middle.toPoint());
    int step = 0;
    QTimer moves;
    moves.setInterval(16);
    QObject::connect(&moves, &QTimer::timeout, [&] {
      // Back and forth across most of the stage, about once a second each way.
      const qreal phase = (step++ % 120) / 60.0;
      const qreal offset = phase < 1 ? -1 + 2 * phase : 3 - 2 * phase;
      QTest::mouseMove(window, (middle + QPointF(offset * reach, 0)).toPoint());
    });
    moves.start();
    runFor(3000);
    moves.stop();
    const qint64 end = clock.nsecsElapsed();
    QTest::mouseRelease(window, Qt::LeftButton, {}, middle.toPoint());

    qint64 longest = 0;
    qint64 previous = 0;
    for (qint64 frame : frames) {
      longest = std::max(longest, frame - previous);
      previous = frame;
    }
    longest = std::max(longest, end - previous);
    std::printf("frames while dragging: %zu in 3 s\n", frames.size());
    close();
    return double(longest) / 1e6;
  }

  // When each run's photos were decoded, in milliseconds after openCompare.
  std::vector<double> m_decoded;

 private:
  AppModel& m_model;
  NimbraApp& m_app;
  ImageItem m_item;
};

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  QTemporaryDir home;
  bench::useTemporaryHome(home.path());
  Renderer::choose();
  useNimbraStyle();

  const QString photo = home.path() + QStringLiteral("/IMG_24MP.jpg");
  bench::writeCameraPhoto(toFsPath(photo), 7, 6000, 4000);
  const auto converted = JXLConverter::convert(
      toFsPath(photo), toFsPath(home.path() + QStringLiteral("/Resized")), {.threads = 2});
  if (!converted) {
    std::fprintf(stderr, "compare bench: could not convert the photo\n");
    return 1;
  }
  ImageItem item;
  item.id = QUuid::createUuid();
  item.url = photo;
  item.status = ItemStatus::done(converted.value());

  AppModel::Environment environment;
  environment.settings =
      std::make_shared<Platform::SettingsStore>(home.path() + QStringLiteral("/nimbra.json"));
  AppModel model(environment);
  NimbraApp app({.session = &model});
  QQuickWindow* main = app.openWindow(NimbraApp::mainWindow);
  if (!main || !QTest::qWaitForWindowExposed(main)) {
    std::fprintf(stderr, "compare bench: no window (is there a display?)\n");
    return 1;
  }
  std::printf("renderer: %s\n", QQuickWindow::graphicsApi() == QSGRendererInterface::Software
                                    ? "software"
                                    : "OpenGL");

  Bench bench(model, app, item);
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const double ms = bench.ready();
    bench.close();
    if (ms < 0) {
      std::fprintf(stderr, "compare bench: the comparison did not show\n");
      return 1;
    }
    runs.push_back(ms);
    runFor(300);
  }
  std::printf("runs:");
  for (double ms : runs) std::printf(" %.0f ms", ms);
  std::printf("\nof which decoding:");
  for (double ms : bench.m_decoded) std::printf(" %.0f ms", ms);
  std::printf("\n");
  std::sort(runs.begin(), runs.end());
  std::printf("comparison ready for a 24-MP photo: %.0f ms\n", runs[runs.size() / 2]);

  const double gap = bench.longestGapWhileDragging();
  if (gap < 0) {
    std::fprintf(stderr, "compare bench: could not drag the divider\n");
    return 1;
  }
  std::printf("longest frame gap while dragging the divider at 100 %%: %.0f ms\n", gap);
  return 0;
}
