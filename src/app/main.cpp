#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "AppDelegate.h"
#include "AppModel.h"
#include "DesktopServices.h"
#include "InterfaceLanguage.h"
#include "NimbraApp.h"
#include "PortalDialogs.h"
#include "QmlModules.h"
#include "Renderer.h"
#include "UnfinishedWork.h"
#include "Wallpapers.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("nimbra"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Nimbra"));
  QGuiApplication::setApplicationVersion(QStringLiteral(NIMBRA_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(NIMBRA_APP_ID));
  installInterfaceLanguage(app);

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
  const auto panels = std::make_shared<Platform::PortalDialogs>(NimbraApp::dialogs(), [] {
    QWindow* asking = QGuiApplication::focusWindow();
    if (!asking || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
    return QStringLiteral("x11:%1").arg(asking->winId(), 0, 16);
  });
  Wallpapers::setSharedEnvironment([panels] {
    Wallpapers::Environment environment;
    environment.dialogs = panels;
    return environment;
  });

  NimbraApp* nimbra = nullptr;
  AppModel::setSharedEnvironment([&nimbra, panels] {
    AppModel::Environment environment;
    environment.services = Platform::desktopServices({
        .dialogs = panels,
        .attentionWindow = [&nimbra] { return nimbra ? nimbra->window(NimbraApp::mainWindow) : nullptr; },
        .launcherUri = QStringLiteral("application://" NIMBRA_APP_ID ".desktop"),
    });
    return environment;
  });

  NimbraApp application;
  nimbra = &application;
  delegate.setActions({
      .raise = [&application] { application.openWindow(NimbraApp::mainWindow); },
      .add = [&application](const QList<QUrl>& urls) { application.model()->add(urls); },
  });
  if (!application.openWindow(NimbraApp::mainWindow)) return 1;

  // After start-up has finished: the photos of the command line, then the watched folder.
  QTimer::singleShot(0, &application, [&application, files] {
    if (!files.isEmpty()) application.model()->add(files);
    application.model()->startWatching();
  });
  return app.exec();
}
