// The file manager, reached through org.freedesktop.FileManager1, with a plain "open this
// folder" when no file manager answers.
#pragma once

#include <QDBusConnection>
#include <functional>

#include "PlatformServices.h"

namespace Platform {

// Opens a folder or a link with the desktop's default application.
using UrlOpener = std::function<void(const QUrl&)>;

// Hands the URL to xdg-open as a single argument (no shell involved). URLs without a scheme
// are refused, so that nothing can be read as an option.
void openWithXdgOpen(const QUrl& url);

class DBusWorkspace final : public Workspace {
 public:
  explicit DBusWorkspace(UrlOpener opener = openWithXdgOpen,
                         QDBusConnection bus = QDBusConnection::sessionBus());

  // Returns at once. When no file manager takes the call, the folder that holds the first
  // file is opened instead.
  void showItems(const QList<QUrl>& files) override;
  void open(const QUrl& folderOrLink) override;

 private:
  UrlOpener m_opener;
  QDBusConnection m_bus;
};

}  // namespace Platform
