// The backdrop, the About window and the notices window: the main window over a landscape with
// its credit, over the aurora, over a session's own photo and with the backdrop's menu open;
// About over the current photo; the notices on the credits page and on a notice.
#include <QDir>

#include "LicensesModel.h"
#include "ModelTypes.h"
#include "NimbraApp.h"
#include "Studio.h"
#include "Wallpapers.h"

namespace screenshots {

namespace {

// The backdrop's photos from `resources` (the installed landscapes when none is given).
std::unique_ptr<Wallpapers> wallpapers(const Studio& studio,
                                       std::optional<QString> resources = std::nullopt) {
  Wallpapers::Environment environment;
  environment.settings = std::make_shared<Platform::SettingsStore>(
      studio.home() + QStringLiteral("/backdrop/nimbra.json"));
  environment.resourceFolder = std::move(resources);
  return std::make_unique<Wallpapers>(std::move(environment));
}

// Opens the main window and waits for its first photo, if it has one to show.
QQuickWindow* openMain(NimbraApp& nimbra, const Wallpapers& backdrop, bool photo) {
  QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
  waitUntil([&] { return window->isExposed(); }, 5000);
  if (photo) waitUntil([&] { return backdrop.hasImage(); }, 20000);
  pause(1400);  // the photo's cross-fade
  return window;
}

}  // namespace

void shootBackdrop(Studio& studio) {
  {
    // Landscapes: the credit, then the menu with a folder chosen once.
    auto backdrop = wallpapers(studio);
    AppModel model(studio.environment());
    NimbraApp nimbra(studio.models(model, backdrop.get()));
    QQuickWindow* window = openMain(nimbra, *backdrop, true);
    studio.shoot(window, QStringLiteral("backdrop-landscape"));

    backdrop->setFolder(studio.photos());
    click(window, "wallpaperMenuButton");
    studio.shoot(window, QStringLiteral("backdrop-menu"));
    if (QObject* menu = find(window, "wallpaperMenu")) QMetaObject::invokeMethod(menu, "close");

    QQuickWindow* about = nimbra.openWindow(NimbraApp::aboutWindow);
    waitUntil([&] { return about->isExposed(); }, 5000);
    studio.shoot(about, QStringLiteral("about"));
    about->close();

    QQuickWindow* licenses = nimbra.openWindow(NimbraApp::licensesWindow);
    waitUntil([&] { return licenses->isExposed(); }, 5000);
    studio.shoot(licenses, QStringLiteral("licenses-credits"));
    nimbra.licenses().setSelection(QStringLiteral("libjxl.txt"));
    studio.shoot(licenses, QStringLiteral("licenses-notice"));
    licenses->close();

    // The session's own photo takes the backdrop's place, and the credit goes.
    model.addPaths({studio.photos() + QStringLiteral("/IMG_2043.jpg")});
    waitUntil([&] { return nimbra.backdrop().showsSessionPhoto(); }, 20000);
    pause(600);
    studio.shoot(window, QStringLiteral("backdrop-session-photo"));
  }
  {
    // No photo at all: the aurora, in the background and in the band.
    const QString empty = studio.home() + QStringLiteral("/no-resources");
    QDir().mkpath(empty);
    auto backdrop = wallpapers(studio, empty);
    AppModel model(studio.environment());
    NimbraApp nimbra(studio.models(model, backdrop.get()));
    QQuickWindow* window = openMain(nimbra, *backdrop, false);
    studio.shoot(window, QStringLiteral("backdrop-aurora"));
    QQuickWindow* about = nimbra.openWindow(NimbraApp::aboutWindow);
    waitUntil([&] { return about->isExposed(); }, 5000);
    studio.shoot(about, QStringLiteral("about-no-photo"));
  }
}

}  // namespace screenshots
