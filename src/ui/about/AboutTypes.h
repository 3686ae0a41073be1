// The notices model as QML sees it: the singleton `LicensesModel`, the one of the engine's
// context (AppContext), or one of the engine's own when the context has none.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QJSEngine>
#include <QQmlEngine>

#include "AppContext.h"
#include "LicensesModel.h"

struct LicensesModelForeign {
  Q_GADGET
  QML_FOREIGN(LicensesModel)
  QML_NAMED_ELEMENT(LicensesModel)
  QML_SINGLETON

 public:
  static LicensesModel* create(QQmlEngine* engine, QJSEngine*) {
    LicensesModel* model = AppContext::of(engine).licenses;
    if (!model) return new LicensesModel(std::nullopt, engine);
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
  }
};
