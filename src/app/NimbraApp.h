// The application: its QML engine, its four windows (the main window, the settings, About and
// the notices), each opened once and brought to the front when asked again, and the desktop
// services the session model uses.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <memory>

#include "LicensesModel.h"
#include "PlatformServices.h"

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

  // Shows `model` (the application's own, AppModel::shared(), when none is given).
  explicit NimbraApp(AppModel* model = nullptr, QObject* parent = nullptr);
  ~NimbraApp() override;

  // Everything a QML engine needs to show Nimbra's views over `model`: the picture providers
  // and the module path. Tests that load single views use it too.
  static void prepareEngine(QQmlEngine& engine, AppModel* model);

  // Opens the window, or brings it to the front when it is open. Unknown names do nothing.
  QQuickWindow* openWindow(const QString& name);
  // The window when it has been made, else null.
  QQuickWindow* window(const QString& name) const { return m_windows.value(name); }

  AppModel* model() const { return m_model; }
  LicensesModel& licenses() { return m_licenses; }
  // The open panels of the running application, for its session model's environment.
  static std::shared_ptr<Platform::Dialogs> dialogs();
  QQmlApplicationEngine& engine() { return m_engine; }

 private:
  QQuickWindow* makeWindow(const QString& name);
  void restoreFrame(QQuickWindow* window);
  void saveFrame(QQuickWindow* window);

  AppModel* m_model;
  // Made once, before any window: the notices window keeps its selection in it.
  LicensesModel m_licenses;
  QQmlApplicationEngine m_engine;
  QHash<QString, QPointer<QQuickWindow>> m_windows;
  std::unique_ptr<QSettings> m_frames;
};
