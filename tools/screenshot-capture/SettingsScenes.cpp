// The settings window, each tab in Portuguese and then in English, and the main window in
// English: the English table is installed once the Portuguese scenes are taken, so these
// scenes come last.
#include <QCoreApplication>
#include <QDir>

#include "InterfaceLanguage.h"
#include "LanguageSetting.h"
#include "ModelTypes.h"
#include "NimbraApp.h"
#include "Studio.h"

namespace screenshots {

namespace {

// The tabs in their order.
const char* const tabs[] = {"general", "conversion", "destination", "appearance"};

void showTab(QQuickWindow* window, int index) {
  if (QObject* view = find(window, "settingsView")) view->setProperty("currentIndex", index);
}

// Each tab of the settings over a model that has been used for a while: a saving so far, a
// folder of its own for the results, a watched folder and a folder of backdrop photos.
void shootSettingsTabs(Studio& studio, const QString& language) {
  AppModel model(studio.environment());
  model.preferences().setLifetimeSaved(4'870'000'000);
  model.preferences().setLifetimePhotos(1312);
  const QString results = studio.home() + QStringLiteral("/Imagens/Fotografias otimizadas");
  const QString inbox = studio.home() + QStringLiteral("/Transferências/Câmara");
  QDir().mkpath(results);
  QDir().mkpath(inbox);
  model.preferences().setCustomFolder(results);
  model.preferences().setUseCustomFolder(true);
  model.preferences().setWatchFolder(inbox);
  Wallpapers wallpapers({.settings = model.settings()});
  wallpapers.setFolder(studio.photos());

  LanguageSetting languageSetting({
      .settings = model.settings(),
      .programPath = {},
      .shell = {},
      .quit = [] {},
  });
  NimbraApp nimbra(studio.models(model, &wallpapers, &languageSetting));
  QQuickWindow* window = nimbra.openWindow(NimbraApp::settingsWindow);
  waitUntil([&] { return window->isExposed(); }, 5000);
  for (int index = 0; index < 4; ++index) {
    showTab(window, index);
    studio.shoot(window,
                 QStringLiteral("settings-%1-%2").arg(QLatin1String(tabs[index]), language));
  }

  // The other language picked: the restart note and its button.
  showTab(window, 0);
  languageSetting.setChoice(language == QLatin1String("pt") ? LanguageSetting::Choice::english
                                                            : LanguageSetting::Choice::portuguese);
  studio.shoot(window, QStringLiteral("settings-general-restart-%1").arg(language));

  // A fresh installation: nothing saved, the "Resized" subfolder, nothing watched.
  model.preferences().setLifetimeSaved(0);
  model.preferences().setLifetimePhotos(0);
  model.preferences().setUseCustomFolder(false);
  model.preferences().setCustomFolder(std::nullopt);
  model.preferences().setWatchFolder(std::nullopt);
  languageSetting.setChoice(languageSetting.launched());
  studio.shoot(window, QStringLiteral("settings-general-fresh-%1").arg(language));
  showTab(window, 2);
  studio.shoot(window, QStringLiteral("settings-destination-fresh-%1").arg(language));
}

void shootMainWindowInEnglish(Studio& studio) {
  {
    AppModel model(studio.environment());
    NimbraApp nimbra(studio.models(model));
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    waitUntil([&] { return window->isExposed(); }, 5000);
    studio.shoot(window, QStringLiteral("main-empty-en"));

    model.addPaths({studio.photos()});
    waitUntil([&] { return model.finishedCount() >= 3; }, 120000);
    nimbra.windowState().setShowOptions(true);
    studio.shoot(window, QStringLiteral("main-converting-en"));

    waitUntil([&] { return model.sessionEnd().report().has_value(); }, 300000);
    model.sessionEnd().clearReport();
    pause(2500);  // the saving sweeps to its value
    click(window, "destinationMenuButton");
    studio.shoot(window, QStringLiteral("main-finished-options-en"));
    if (QObject* menu = find(window, "destinationMenu")) QMetaObject::invokeMethod(menu, "close");
    click(window, "primaryMenuButton");
    studio.shoot(window, QStringLiteral("main-menu-en"));
  }
  {
    AppModel model(studio.environment(false));
    NimbraApp nimbra(studio.models(model));
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    waitUntil([&] { return window->isExposed(); }, 5000);
    studio.shoot(window, QStringLiteral("main-encoder-missing-en"));
  }
}

}  // namespace

void shootSettingsAndEnglish(Studio& studio) {
  // Portuguese numbers and byte counts, as the program shows them with Portuguese texts.
  installInterfaceLanguage(*QCoreApplication::instance(), LanguageSetting::Choice::portuguese, {});
  shootSettingsTabs(studio, QStringLiteral("pt"));
  installInterfaceLanguage(*QCoreApplication::instance(), LanguageSetting::Choice::english, {});
  shootSettingsTabs(studio, QStringLiteral("en"));
  shootMainWindowInEnglish(studio);
}

}  // namespace screenshots
