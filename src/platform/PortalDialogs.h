// Folder panels shown by the desktop's own folder dialog, through the XDG desktop portal's
// FileChooser (GNOME's, KDE's, Xfce's, Cinnamon's... dialog, whichever the desktop provides).
// Every other panel, and every panel where no portal answers or the portal is too old to choose
// folders, goes to the panels given as the fallback.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "PlatformServices.h"

namespace Platform {

class PortalDialogs final : public QObject, public Dialogs {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(PortalDialogs)

 public:
  // `parentWindow` names the window a dialog belongs to in the portal's terms ("x11:1e00004"),
  // or is empty.
  PortalDialogs(std::shared_ptr<Dialogs> fallback, std::function<QString()> parentWindow = {},
                QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  void choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) override;

 private Q_SLOTS:
  void respond(uint response, const QVariantMap& results);

 private:
  void ask(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen);
  void listen(const QString& request);
  void end();

  std::shared_ptr<Dialogs> m_fallback;
  std::function<QString()> m_parentWindow;
  QDBusConnection m_bus;
  enum class Portal { unknown, usable, absent } m_portal = Portal::unknown;
  // The dialog on show.
  Panel m_panel;
  std::function<void(const QList<QUrl>&)> m_chosen;
  QString m_request;  // the portal's request object that answers
};

}  // namespace Platform
