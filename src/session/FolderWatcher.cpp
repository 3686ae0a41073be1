#include "FolderWatcher.h"

#include "PhotoFiles.h"

FolderWatcher::FolderWatcher(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent) {
  m_lister.setMaxThreadCount(1);
  m_timer.setInterval(interval);
  connect(&m_timer, &QTimer::timeout, this, &FolderWatcher::look);
}

FolderWatcher::~FolderWatcher() {
  m_timer.stop();
  m_lister.clear();
  m_lister.waitForDone();
}

void FolderWatcher::watch(const std::optional<QString>& folder) {
  m_timer.stop();
  m_sizes.clear();
  m_watching.next();
  m_folder = folder;
  if (!folder) return;
  // Listed here, once, so that what the folder holds at this moment is exactly what is taken
  // as already there.
  const QStringList present = photosIn(*folder);
  m_seen = QSet<QString>(present.begin(), present.end());
  m_timer.start();
}

void FolderWatcher::look() {
  // A folder on a slow drive may take longer to list than the interval: one look at a time.
  if (!m_folder || m_looking) return;
  m_looking = true;
  m_lister.start([this, folder = *m_folder, seen = m_seen, generation = m_watching.current()] {
    Listing listing;
    for (const QString& photo : photosIn(folder)) {
      if (seen.contains(photo)) continue;
      listing.photos.append(photo);
      listing.sizes.append(sizeOf(photo));
    }
    // Posted to the watcher, which waits for this thread before it goes.
    QMetaObject::invokeMethod(
        this,
        [this, listing, generation] {
          m_looking = false;
          if (m_watching.isCurrent(generation)) compare(listing);
        },
        Qt::QueuedConnection);
  });
}

void FolderWatcher::compare(const Listing& listing) {
  QStringList ready;
  QList<qint64> readySizes;
  for (qsizetype i = 0; i < listing.photos.size(); ++i) {
    const QString& photo = listing.photos[i];
    if (m_seen.contains(photo)) continue;
    const qint64 size = listing.sizes[i];
    const auto previous = m_sizes.constFind(photo);
    // Added once two looks in a row read the same, non-zero size: the copy has settled.
    if (size > 0 && previous != m_sizes.constEnd() && *previous == size) {
      ready.append(photo);
      readySizes.append(size);
      m_seen.insert(photo);
      m_sizes.remove(photo);
    } else {
      m_sizes.insert(photo, size);
    }
  }
  if (!ready.isEmpty()) emit photosAppeared(ready, readySizes);
}
