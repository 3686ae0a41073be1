// The process-wide models as QML sees them: the singletons `AppModel`, `Wallpapers` and
// `LanguageSetting`. The model classes themselves carry no QML code; the objects they hand out
// (the photo list, a comparison, a credit) reach QML through their properties.
#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "AppModel.h"
#include "LanguageSetting.h"
#include "Wallpapers.h"

struct AppModelForeign {
  Q_GADGET
  QML_FOREIGN(AppModel)
  QML_NAMED_ELEMENT(AppModel)
  QML_SINGLETON

 public:
  // The model the views show; none means the application's own, AppModel::shared().
  inline static AppModel* instance = nullptr;

  static AppModel* create(QQmlEngine*, QJSEngine*) {
    AppModel* model = instance ? instance : AppModel::shared();
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
  }
};

struct WallpapersForeign {
  Q_GADGET
  QML_FOREIGN(Wallpapers)
  QML_NAMED_ELEMENT(Wallpapers)
  QML_SINGLETON

 public:
  // The backdrop model the views show; none means the application's own.
  inline static Wallpapers* instance = nullptr;

  static Wallpapers* create(QQmlEngine*, QJSEngine*) {
    Wallpapers* model = instance ? instance : Wallpapers::shared();
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
  }
};

struct LanguageSettingForeign {
  Q_GADGET
  QML_FOREIGN(LanguageSetting)
  QML_NAMED_ELEMENT(LanguageSetting)
  QML_SINGLETON

 public:
  // The language model the views show; none means the application's own.
  inline static LanguageSetting* instance = nullptr;

  static LanguageSetting* create(QQmlEngine*, QJSEngine*) {
    LanguageSetting* model = instance ? instance : LanguageSetting::shared();
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
  }
};
