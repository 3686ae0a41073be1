#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "AppDelegate.h"
#include "AppModel.h"
#include "BackgroundWork.h"
#include "DesktopServices.h"
#include "FileChooser.h"
#include "InterfaceLanguage.h"
#include "LanguageSetting.h"
#include "NimbraApp.h"
#include "PortalDialogs.h"
#include "QmlModules.h"
#include "Renderer.h"
#include "SettingsStore.h"
#include "UnfinishedWork.h"
#include "Wallpapers.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("nimbra"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Nimbra"));
  QGuiApplication::setApplicationVersion(QStringLiteral(NIMBRA_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(NIMBRA_APP_ID));
  // The one store of the preferences, which every part below reads and writes.
  const auto settings = std::make_shared<Platform::SettingsStore>();
  installInterfaceLanguage(app, *settings);

  // A second start hands its photos to the Nimbra that runs and ends at once.
  const QList<QUrl> files =
      AppDelegate::filesFromArguments(app.arguments().mid(1), QDir::currentPath());
  AppDelegate delegate(QStringLiteral(NIMBRA_APP_ID), {});
  if (!delegate.claim() && AppDelegate::handOver(QStringLiteral(NIMBRA_APP_ID), files)) return 0;

  // Whatever a Nimbra that ended abruptly left in flight is settled before anything else.
  resolveUnfinishedWork();

  Renderer::choose();
  useNimbraStyle();

  // Folders alone are chosen in the desktop's own dialog where the desktop has one; photos and
  // folders together in Nimbra's own panel. The settings' backdrop folder is chosen there too.
  FileChooser chooser;
  const auto ownPanel = std::shared_ptr<Platform::Dialogs>(std::shared_ptr<void>(), &chooser);
  const auto panels = std::make_shared<Platform::PortalDialogs>(ownPanel, [] {
    QWindow* asking = QGuiApplication::focusWindow();
    if (!asking || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
    return QStringLiteral("x11:%1").arg(asking->winId(), 0, 16);
  });

  // The backdrop's pictures and the open panel's previews: one set of threads below the
  // conversions for all of them, made before and ended after everything that uses it.
  Platform::BackgroundWork background(NimbraApp::backgroundThreads);
  LanguageSetting language({.settings = settings});
  Wallpapers wallpapers({.settings = settings, .dialogs = panels, .background = &background});
  NimbraApp* nimbra = nullptr;
  AppModel session({
      .settings = settings,
      .services = Platform::desktopServices({
          .dialogs = panels,
          .attentionWindow =
              [&nimbra] { return nimbra ? nimbra->window(NimbraApp::mainWindow) : nullptr; },
          .launcherUri = QStringLiteral("application://" NIMBRA_APP_ID ".desktop"),
      }),
  });

  NimbraApp application({
      .session = &session,
      .wallpapers = &wallpapers,
      .language = &language,
      .chooser = &chooser,
      .background = &background,
  });
  nimbra = &application;
  delegate.setActions({
      .raise = [&application] { application.openWindow(NimbraApp::mainWindow); },
      .add = [&session](const QList<QUrl>& urls) { session.add(urls); },
  });
  if (!application.openWindow(NimbraApp::mainWindow)) return 1;

  // After start-up has finished: the photos of the command line, then the watched folder.
  QTimer::singleShot(0, &application, [&session, files] {
    if (!files.isEmpty()) session.add(files);
    session.startWatching();
  });
  return app.exec();
}
