// What every scene of the screenshots shares: a temporary home with generated photos, the
// camera that saves a window as a PNG, and small helpers to drive the windows.
#pragma once

#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "AppModel.h"
#include "FileChooser.h"
#include "NimbraApp.h"
#include "SettingsStore.h"

namespace screenshots {

// Runs the event loop for a while.
void pause(int milliseconds);
// Runs the event loop until `condition` holds; false when `milliseconds` passed first.
bool waitUntil(const std::function<bool()>& condition, int milliseconds);

// The object of `window` with this objectName, or null (and a line on standard error).
QObject* find(QQuickWindow* window, const char* name);
// Emits the button's `clicked`.
void click(QQuickWindow* window, const char* name);

class Studio {
 public:
  // Points the XDG folders into a temporary home, and writes photos there. Every file name
  // ends in `suffix` (before ".png").
  Studio(QString outputFolder, QString suffix = {});

  // A model over the temporary home's preferences, with the installed encoders or none.
  AppModel::Environment environment(bool withEncoder = true);
  // The application's parts for `session`: the studio's open panel, and the backdrop's and
  // the language's models when given (the application makes its own otherwise).
  NimbraApp::Models models(AppModel& session, Wallpapers* wallpapers = nullptr,
                           LanguageSetting* language = nullptr);
  FileChooser& chooser() { return *m_chooser; }
  const std::shared_ptr<Platform::SettingsStore>& settings() const { return m_settings; }
  // A folder of fourteen camera-like photos.
  QString photos() const { return m_photos; }
  QString home() const { return m_home.path(); }

  // Lets springs and fades settle, then saves `window` as OUT/<name><suffix>.png.
  void shoot(QQuickWindow* window, const QString& name);
  bool failed() const { return m_failed; }

 private:
  void setUpPlaces();

  QString m_output;
  QString m_suffix;
  QTemporaryDir m_home;
  QString m_photos;
  std::shared_ptr<Platform::SettingsStore> m_settings;
  std::unique_ptr<FileChooser> m_chooser;
  bool m_failed = false;
};

// The scenes, one function per window or feature; each opens what it needs and closes it.
void shootMainWindow(Studio& studio);
void shootBackdrop(Studio& studio);
// The settings window in both languages and the main window in English; installs the
// English table, so it comes after every Portuguese scene.
void shootSettingsAndEnglish(Studio& studio);
void shootSheets(Studio& studio);

}  // namespace screenshots
