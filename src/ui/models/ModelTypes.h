// The models as QML sees them: the singletons `AppModel`, `WindowState`, `Wallpapers`,
// `BackdropSource` and `LanguageSetting`, each the one of its engine's context (AppContext). The
// model classes themselves carry no QML code; the objects they hand out (the photo list, a
// comparison, a credit) reach QML through their properties.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QJSEngine>
#include <QQmlEngine>

#include "AppContext.h"
#include "AppModel.h"
#include "BackdropSource.h"
#include "LanguageSetting.h"
#include "Wallpapers.h"
#include "WindowState.h"

// The context's object, which QML must never delete.
template <typename Model>
Model* contextModel(Model* model) {
  QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
  return model;
}

struct AppModelForeign {
  Q_GADGET
  QML_FOREIGN(AppModel)
  QML_NAMED_ELEMENT(AppModel)
  QML_SINGLETON

 public:
  static AppModel* create(QQmlEngine* engine, QJSEngine*) {
    return contextModel(AppContext::of(engine).session);
  }
};

struct WindowStateForeign {
  Q_GADGET
  QML_FOREIGN(WindowState)
  QML_NAMED_ELEMENT(WindowState)
  QML_SINGLETON

 public:
  static WindowState* create(QQmlEngine* engine, QJSEngine*) {
    return contextModel(AppContext::of(engine).window);
  }
};

struct WallpapersForeign {
  Q_GADGET
  QML_FOREIGN(Wallpapers)
  QML_NAMED_ELEMENT(Wallpapers)
  QML_SINGLETON

 public:
  static Wallpapers* create(QQmlEngine* engine, QJSEngine*) {
    return contextModel(AppContext::of(engine).wallpapers);
  }
};

struct BackdropSourceForeign {
  Q_GADGET
  QML_FOREIGN(BackdropSource)
  QML_NAMED_ELEMENT(BackdropSource)
  QML_SINGLETON

 public:
  static BackdropSource* create(QQmlEngine* engine, QJSEngine*) {
    return contextModel(AppContext::of(engine).backdrop);
  }
};

struct LanguageSettingForeign {
  Q_GADGET
  QML_FOREIGN(LanguageSetting)
  QML_NAMED_ELEMENT(LanguageSetting)
  QML_SINGLETON

 public:
  static LanguageSetting* create(QQmlEngine* engine, QJSEngine*) {
    return contextModel(AppContext::of(engine).language);
  }
};
