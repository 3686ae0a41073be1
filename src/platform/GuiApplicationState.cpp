/*
 * Reads Qt's application state; inactive, hidden and suspended all count as not active.
 */
#include "GuiApplicationState.h"

#include <QGuiApplication>

namespace Platform {

bool GuiApplicationState::isActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace Platform
