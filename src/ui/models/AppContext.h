// What Nimbra's views are shown over: the models, the application's own actions and the threads
// the views' background work runs on. The application fills one in for its QML engine, a test
// for the views it loads; every QML singleton of Nimbra takes what it shows from the context of
// the engine it is made for. The context owns nothing: whoever fills it keeps the parts alive
// for as long as the engine lives.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>

#include "BackgroundWork.h"

class AppModel;
class BackdropSource;
class LanguageSetting;
class LicensesModel;
class Wallpapers;
class WindowState;

struct AppContext {
  AppModel* session = nullptr;
  WindowState* window = nullptr;  // the main window's own state
  Wallpapers* wallpapers = nullptr;
  // The photo behind the main window: the session's own over the rotating one.
  BackdropSource* backdrop = nullptr;
  LanguageSetting* language = nullptr;
  LicensesModel* licenses = nullptr;  // none: each engine makes its own
  // The application's open panel (its FileChooser); none in views shown on their own.
  QObject* chooser = nullptr;
  // Work nobody waits for: previews, the backdrop's compositions.
  Platform::BackgroundWork* background = nullptr;
  // Opening one of the application's windows ("about", "licenses", "settings", "chooser") and
  // quitting; nothing happens without them.
  std::function<void(const QString&)> openWindow;
  std::function<void()> quit;

  // Makes `context` the context of `engine`'s views; before the first view is made.
  static void attach(QQmlEngine& engine, AppContext* context);
  // The context `engine` was attached to.
  static AppContext& of(QQmlEngine* engine);
};
