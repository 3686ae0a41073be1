/*
 * Keeps the context's pointer as a dynamic property of the engine, so a singleton factory given
 * only the engine can find it.
 */
#include "AppContext.h"

#include <QVariant>

namespace {

constexpr auto propertyName = "nimbraAppContext";

}  // namespace

void AppContext::attach(QQmlEngine& engine, AppContext* context) {
  engine.setProperty(propertyName, QVariant::fromValue(static_cast<void*>(context)));
}

AppContext& AppContext::of(QQmlEngine* engine) {
  auto* context = static_cast<AppContext*>(engine->property(propertyName).value<void*>());
  if (!context) qFatal("A view of Nimbra was made in an engine without its context");
  return *context;
}
