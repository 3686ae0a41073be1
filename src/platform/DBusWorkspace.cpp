#include "DBusWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>

namespace Platform {

namespace {

// Long enough for a file manager that D-Bus starts on demand, short enough that the fallback
// still feels like an answer to the click.
constexpr int fileManagerTimeoutMs = 10'000;

QUrl containingFolder(const QUrl& file) {
  if (file.isLocalFile()) {
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
  }
  return file.adjusted(QUrl::RemoveFilename);
}

}  // namespace

void openWithXdgOpen(const QUrl& url) {
  if (!url.isValid() || url.scheme().isEmpty()) return;
  QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

DBusWorkspace::DBusWorkspace(UrlOpener opener, QDBusConnection bus)
    : m_opener(std::move(opener)), m_bus(std::move(bus)) {}

void DBusWorkspace::showItems(const QList<QUrl>& files) {
  if (files.isEmpty()) return;
  QStringList uris;
  for (const QUrl& file : files) uris.append(file.toString(QUrl::FullyEncoded));

  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << uris << QString();  // startup_id: none

  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, fileManagerTimeoutMs));
  // The watcher owns copies of what the fallback needs, so this object may go first.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [watcher, opener = m_opener, folder = containingFolder(files.first())] {
                     if (watcher->isError() && opener) opener(folder);
                     watcher->deleteLater();
                   });
}

void DBusWorkspace::open(const QUrl& folderOrLink) {
  if (m_opener) m_opener(folderOrLink);
}

}  // namespace Platform
