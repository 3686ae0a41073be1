#include "Studio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "Batch.h"
#include "NimbraApp.h"
#include "Paths.h"
#include "TemporaryHome.h"

namespace screenshots {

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

QObject* find(QQuickWindow* window, const char* name) {
  QObject* found = window->findChild<QObject*>(QString::fromLatin1(name));
  if (!found) std::fprintf(stderr, "no object named %s\n", name);
  return found;
}

void click(QQuickWindow* window, const char* name) {
  if (QObject* button = find(window, name)) QMetaObject::invokeMethod(button, "clicked");
}

Studio::Studio(QString outputFolder, QString suffix)
    : m_output(std::move(outputFolder)), m_suffix(std::move(suffix)) {
  QDir().mkpath(m_output);
  bench::useTemporaryHome(m_home.path());
  m_photos = m_home.path() + QStringLiteral("/Fotografias de férias");
  QDir().mkpath(m_photos);
  for (int i = 0; i < 14; ++i) {
    bench::writeCameraPhoto(
        toFsPath(m_photos) / QStringLiteral("IMG_%1.jpg").arg(2040 + i).toStdString(), i, 2400,
        1600);
  }
}

AppModel::Environment Studio::environment(bool withEncoder) const {
  AppModel::Environment env;
  env.settingsPath = m_home.path() + QStringLiteral("/config/nimbra/nimbra.json");
  if (!withEncoder) env.encoders = JXLConverter::EncoderLocations{};
  env.services.dialogs = NimbraApp::dialogs();
  return env;
}

void Studio::shoot(QQuickWindow* window, const QString& name) {
  pause(900);
  const QString file = m_output + QLatin1Char('/') + name + m_suffix + QStringLiteral(".png");
  if (window->grabWindow().save(file)) {
    std::printf("%s\n", qPrintable(file));
  } else {
    std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    m_failed = true;
  }
}

}  // namespace screenshots
