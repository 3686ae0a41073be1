#include "DBusNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace Platform {

DBusNotifications::DBusNotifications(QDBusConnection bus) : m_bus(std::move(bus)) {}

void DBusNotifications::notify(const QString& title, const QString& body) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // The desktop-entry hint lets the shell group the notification under Nimbra's launcher.
  const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("nimbra")}};
  call << QStringLiteral("Nimbra")        // app_name
       << uint(0)                         // replaces_id: a new notification
       << QStringLiteral("nimbra")        // app_icon, from the icon theme
       << title << body << QStringList()  // actions: none
       << hints << int(-1);               // expire_timeout: the server's default
  // Nobody waits for the answer: a notification that cannot be shown changes nothing.
  m_bus.asyncCall(call);
}

}  // namespace Platform
