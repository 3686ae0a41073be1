// The notices model as QML sees it: the singleton `LicensesModel`, the one the application owns.
#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "LicensesModel.h"

struct LicensesModelForeign {
  Q_GADGET
  QML_FOREIGN(LicensesModel)
  QML_NAMED_ELEMENT(LicensesModel)
  QML_SINGLETON

 public:
  // The application's model; none gives an engine of its own one, made on first use.
  inline static LicensesModel* instance = nullptr;

  static LicensesModel* create(QQmlEngine* engine, QJSEngine*) {
    if (!instance) return new LicensesModel(std::nullopt, engine);
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
  }
};
