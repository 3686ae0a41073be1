#include "Studio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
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
    // The limit is checked only after a failed poll, with 50 ms between polls, so a 5000 ms limit
    // can run to about 5050 ms.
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
  // setUpPlaces reads XDG_CONFIG_HOME, so the temporary home must be in use first.
  bench::useTemporaryHome(m_home.path());
  setUpPlaces();
  m_photos = m_home.path() + QStringLiteral("/Fotografias de férias");
  QDir().mkpath(m_photos);
  // Writes IMG_2040.jpg through IMG_2053.jpg at 2400 by 1600, each made from its own index i.
  for (int i = 0; i < 14; ++i) {
    bench::writeCameraPhoto(
        toFsPath(m_photos) / QStringLiteral("IMG_%1.jpg").arg(2040 + i).toStdString(), i, 2400,
        1600);
  }
}

void Studio::setUpPlaces() {
  // The open panel's places: the home, user folders under their Portuguese names, a bookmark,
  // and a camera and a network share as GVfs mounts them.
  const QString home = m_home.path();
  qputenv("HOME", QFile::encodeName(home));
  for (const char* folder : {"Imagens", "Transferências", "Secretária"})
    QDir(home).mkpath(QString::fromUtf8(folder));
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  QDir().mkpath(config + QStringLiteral("/gtk-3.0"));
  auto write = [](const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  };
  write(config + QStringLiteral("/user-dirs.dirs"),
        QStringLiteral(
            "XDG_DESKTOP_DIR=\"$HOME/Secretária\"\nXDG_DOWNLOAD_DIR=\"$HOME/Transferências\"\n"
            "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n"));
  write(config + QStringLiteral("/gtk-3.0/bookmarks"),
        QString::fromLatin1(
            QUrl::fromLocalFile(home + QStringLiteral("/Fotografias de férias")).toEncoded()) +
            QStringLiteral(" Férias\n"));
  const QString runtime = home + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  // The runtime folder is readable, writable and searchable by its owner only.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  for (const char* mount :
       {"gphoto2:host=Canon_Inc._Canon_EOS_R6", "smb-share:server=nas,share=fotos"})
    QDir(runtime + QStringLiteral("/gvfs")).mkpath(QString::fromLatin1(mount));
}

AppModel::Environment Studio::environment(bool withEncoder) {
  // The store and chooser are made once, so every later environment shares the same preferences
  // and open panel.
  if (!m_settings) {
    m_settings = std::make_shared<Platform::SettingsStore>(
        m_home.path() + QStringLiteral("/config/nimbra/nimbra.json"));
    m_chooser = std::make_unique<FileChooser>();
  }
  AppModel::Environment env;
  env.settings = m_settings;
  // With no encoder, the environment gets empty encoder locations; otherwise it keeps the
  // Environment's own default.
  if (!withEncoder) env.encoders = JXLConverter::EncoderLocations{};
  // The empty owner makes this a non-owning pointer, so the Studio must outlive every environment
  // it returns.
  env.services.dialogs =
      std::shared_ptr<Platform::Dialogs>(std::shared_ptr<void>(), m_chooser.get());
  return env;
}

NimbraApp::Models Studio::models(AppModel& session, Wallpapers* wallpapers,
                                 LanguageSetting* language) {
  return {.session = &session,
          .wallpapers = wallpapers,
          .language = language,
          .chooser = m_chooser.get(),
          .quit = [] {}};
}

void Studio::shoot(QQuickWindow* window, const QString& name) {
  pause(900);
  // A backdrop photo that has just arrived is shot once it has faded in.
  if (QObject* look = window->findChild<QObject*>(QStringLiteral("backdropLook")))
    waitUntil([look] { return look->property("fade").toReal() >= 1; }, 5000);
  const QString file = m_output + QLatin1Char('/') + name + m_suffix + QStringLiteral(".png");
  if (window->grabWindow().save(file)) {
    std::printf("%s\n", qPrintable(file));
  } else {
    std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    // Nothing resets this flag, so one failed save makes the whole run fail.
    m_failed = true;
  }
}

}  // namespace screenshots
