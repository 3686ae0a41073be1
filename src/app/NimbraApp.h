// The application: its QML engine and the context its views are shown over, its windows (the
// main window, the settings, About, the notices and the open panel), each made once and brought
// to the front when asked again, and the photo behind the main window, which follows the one
// the session names.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>

#include "AppContext.h"
#include "BackdropSource.h"
#include "BackgroundWork.h"
#include "FileChooser.h"
#include "LanguageSetting.h"
#include "LicensesModel.h"
#include "SettingsStore.h"
#include "Wallpapers.h"
#include "WindowState.h"

class AppModel;

class NimbraApp final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(NimbraApp)

 public:
  // The windows, by the names the views open them with.
  static constexpr const char* mainWindow = "main";
  static constexpr const char* settingsWindow = "settings";
  static constexpr const char* aboutWindow = "about";
  static constexpr const char* licensesWindow = "licenses";
  static constexpr const char* chooserWindow = "chooser";  // the open panel
  // The threads of the work nobody waits for.
  static constexpr int backgroundThreads = 3;

  // The models the windows show; the session's is required. What is not given, the application
  // makes for itself over the session's preferences.
  struct Models {
    AppModel* session = nullptr;
    Wallpapers* wallpapers = nullptr;
    LanguageSetting* language = nullptr;
    FileChooser* chooser = nullptr;
    // The threads of the work nobody waits for (previews, the backdrop's pictures), given to
    // the backdrop's model too; it must outlive the application.
    Platform::BackgroundWork* background = nullptr;
    std::function<void()> quit;  // none: the application's normal quit
  };

  explicit NimbraApp(Models models, QObject* parent = nullptr);
  ~NimbraApp() override;

  // What a QML engine needs to show Nimbra's views over `context`: the context itself, the
  // picture providers and the module path. Tests that load single views use it too.
  static void prepareEngine(QQmlEngine& engine, AppContext& context);

  // Opens the window, or brings it to the front when it is open. Unknown names do nothing.
  QQuickWindow* openWindow(const QString& name);
  // The window when it has been made, else null.
  QQuickWindow* window(const QString& name) const { return m_windows.value(name); }

  AppModel* model() const { return m_context.session; }
  WindowState& windowState() { return m_windowState; }
  Wallpapers* wallpapers() const { return m_context.wallpapers; }
  BackdropSource& backdrop() { return *m_backdrop; }
  FileChooser* chooser() const { return m_chooser; }
  LicensesModel& licenses() { return m_licenses; }
  QQmlApplicationEngine& engine() { return m_engine; }

 private:
  QQuickWindow* makeWindow(const QString& name);
  void restoreFrame(QQuickWindow* window);
  void saveFrame(QQuickWindow* window);

  std::shared_ptr<Platform::SettingsStore> m_settings;
  WindowState m_windowState;
  // Outlives the engine and the backdrop's model: the views' pictures may still be decoded
  // when their views go.
  std::unique_ptr<Platform::BackgroundWork> m_ownBackground;
  Platform::BackgroundWork* m_background = nullptr;
  std::unique_ptr<Wallpapers> m_ownWallpapers;
  std::unique_ptr<BackdropSource> m_backdrop;
  std::unique_ptr<LanguageSetting> m_ownLanguage;
  std::unique_ptr<FileChooser> m_ownChooser;
  FileChooser* m_chooser = nullptr;
  // Made once, before any window: the notices window keeps its selection in it.
  LicensesModel m_licenses;
  AppContext m_context;
  QQmlApplicationEngine m_engine;
  QHash<QString, QPointer<QQuickWindow>> m_windows;
};
