// The settings window's view logic as the QML singleton `SettingsPanel`, over the models the
// views show.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "ModelTypes.h"
#include "SettingsPanel.h"

struct SettingsPanelForeign {
  Q_GADGET
  QML_FOREIGN(SettingsPanel)
  QML_NAMED_ELEMENT(SettingsPanel)
  QML_SINGLETON

 public:
  static SettingsPanel* create(QQmlEngine* engine, QJSEngine* js) {
    return new SettingsPanel(AppModelForeign::create(engine, js),
                             WallpapersForeign::create(engine, js));
  }
};
