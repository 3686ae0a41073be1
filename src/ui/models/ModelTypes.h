// The session model as QML sees it: the singleton `AppModel`. The model classes themselves
// carry no QML code; the objects it hands out (its photo list, a comparison) reach QML through
// its properties.
#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "AppModel.h"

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
