// The watched folder: every few seconds it is listed, off the main thread, and the photos that
// appeared in it since it was chosen are handed on once their size has held still between two
// looks (a copy in progress is not a photo yet). Used on the main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <optional>

#include "BackgroundWork.h"

class FolderWatcher final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FolderWatcher)

 public:
  explicit FolderWatcher(std::chrono::milliseconds interval, QObject* parent = nullptr);
  // Waits for a listing under way; its result is dropped.
  ~FolderWatcher() override;

  // Watches `folder` from now on, or nothing. The photos it holds now are taken as seen.
  void watch(const std::optional<QString>& folder);
  bool isWatching() const { return m_timer.isActive(); }
  // The photos of the folder that are not, or no longer, new.
  const QSet<QString>& seen() const { return m_seen; }
  // A file that is not to be taken for a new photo (a result written into the folder).
  void markSeen(const QString& path) { m_seen.insert(path); }

 Q_SIGNALS:
  // New photos whose size has settled, with those sizes.
  void photosAppeared(const QStringList& photos, const QList<qint64>& sizes);

 private:
  struct Listing {
    QStringList photos;
    QList<qint64> sizes;
  };
  void look();
  void compare(const Listing& listing);

  std::optional<QString> m_folder;
  QTimer m_timer;
  QSet<QString> m_seen;
  QHash<QString, qint64> m_sizes;   // of the new photos at the last look
  Platform::Generation m_watching;  // each folder chosen; a listing of an earlier one is dropped
  bool m_looking = false;
  QThreadPool m_lister;
};
