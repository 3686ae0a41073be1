// Desktop notifications through the org.freedesktop.Notifications service.
#pragma once

#include <QDBusConnection>

#include "PlatformServices.h"

namespace Platform {

class DBusNotifications final : public Notifications {
 public:
  explicit DBusNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

  // Returns at once; a missing notification service or a refusal goes unnoticed.
  void notify(const QString& title, const QString& body) override;

 private:
  QDBusConnection m_bus;
};

}  // namespace Platform
