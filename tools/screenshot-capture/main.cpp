// Shows Nimbra's windows in the states a person meets them and saves a PNG of each, for
// looking at them beside their design. Run through tools/screenshots, which gives it a
// virtual display.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "AppModel.h"
#include "Batch.h"
#include "NimbraApp.h"
#include "Paths.h"
#include "QmlModules.h"
#include "Renderer.h"

namespace {

void pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    pause(50);
  }
  return true;
}

class Camera {
 public:
  explicit Camera(QString folder) : m_folder(std::move(folder)) {}

  void shoot(QQuickWindow* window, const QString& name) {
    pause(900);  // let springs and fades settle
    const QString file = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (window->grabWindow().save(file)) {
      std::printf("%s\n", qPrintable(file));
    } else {
      std::fprintf(stderr, "could not save %s\n", qPrintable(file));
      m_failed = true;
    }
  }
  bool failed() const { return m_failed; }

 private:
  QString m_folder;
  bool m_failed = false;
};

QObject* find(QQuickWindow* window, const char* name) {
  return window->findChild<QObject*>(QString::fromLatin1(name));
}

void click(QQuickWindow* window, const char* name) {
  QObject* button = find(window, name);
  if (!button || !QMetaObject::invokeMethod(button, "clicked"))
    std::fprintf(stderr, "could not click %s\n", name);
}

AppModel::Environment environment(const QString& home, bool withEncoder) {
  AppModel::Environment env;
  env.settingsPath = home + QStringLiteral("/config/nimbra/nimbra.json");
  if (!withEncoder) env.encoders = JXLConverter::EncoderLocations{};
  return env;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimbra-screenshots OUT_DIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  QTemporaryDir home;
  // Nothing of the user's own: preferences, Trash and caches live in the temporary home.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(variable)));

  Renderer::choose();
  QQuickStyle::setStyle(QStringLiteral("Basic"));
  Camera camera(out);

  const QString photos = home.path() + QStringLiteral("/Fotografias de férias");
  QDir().mkpath(photos);
  for (int i = 0; i < 14; ++i) {
    bench::writeCameraPhoto(toFsPath(photos) / QStringLiteral("IMG_%1.jpg").arg(2040 + i).toStdString(),
                            i, 2400, 1600);
  }

  {
    AppModel model(environment(home.path(), true));
    NimbraApp nimbra(&model);
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    if (!window) return 1;
    waitUntil([&] { return window->isExposed(); }, 5000);
    camera.shoot(window, QStringLiteral("empty"));

    model.setDropTargeted(true);
    camera.shoot(window, QStringLiteral("empty-drag"));
    model.setDropTargeted(false);

    model.addPaths({photos});
    waitUntil([&] { return model.finishedCount() >= 3; }, 120000);
    camera.shoot(window, QStringLiteral("converting"));

    waitUntil([&] { return model.report().has_value(); }, 300000);
    model.clearReport();
    pause(2500);  // the saving sweeps to its value
    model.setShowOptions(true);
    pause(400);
    click(window, "destinationMenuButton");
    camera.shoot(window, QStringLiteral("finished-options"));
    if (QObject* menu = find(window, "destinationMenu")) QMetaObject::invokeMethod(menu, "close");

    model.setDropTargeted(true);
    camera.shoot(window, QStringLiteral("drop-overlay"));
    model.setDropTargeted(false);
  }

  {
    AppModel model(environment(home.path(), false));
    NimbraApp nimbra(&model);
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    if (!window) return 1;
    waitUntil([&] { return window->isExposed(); }, 5000);
    camera.shoot(window, QStringLiteral("encoder-missing"));
  }
  return camera.failed() ? 1 : 0;
}
