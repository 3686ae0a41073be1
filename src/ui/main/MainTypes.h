// The main window's view logic as the QML singleton `MainPanel`, over the session model the
// views show.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "MainPanel.h"
#include "ModelTypes.h"

struct MainPanelForeign {
  Q_GADGET
  QML_FOREIGN(MainPanel)
  QML_NAMED_ELEMENT(MainPanel)
  QML_SINGLETON

 public:
  static MainPanel* create(QQmlEngine* engine, QJSEngine* js) {
    return new MainPanel(AppModelForeign::create(engine, js));
  }
};
