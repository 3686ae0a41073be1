#include "UnfinishedWork.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "FreedesktopTrash.h"
#include "Paths.h"
#include "Placement.h"
#include "WorkFiles.h"

namespace {

const QLatin1String kLockSuffix(".lock");

bool exists(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && (info.exists() || info.isSymLink());
}

// Only paths that carry the record's work ID are ever deleted: nothing else can be taken for a
// work file, whatever a record says.
void removeOwn(const WorkRecord& record, const QString& path) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return;
  if (!QFileInfo(path).fileName().contains(record.id)) return;
  JXLConverter::removeQuietly(toFsPath(path));
}

QString dataHome() {
  const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
  if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

// The highest folder of the file system that holds `path`.
QString mountTop(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  struct stat info {};
  if (::stat(QFile::encodeName(folder).constData(), &info) != 0) return {};
  for (;;) {
    const QString parent = QFileInfo(folder).absolutePath();
    struct stat parentInfo {};
    if (parent == folder || ::stat(QFile::encodeName(parent).constData(), &parentInfo) != 0 ||
        parentInfo.st_dev != info.st_dev)
      return folder;
    folder = parent;
  }
}

// A file in a Trash and its record there.
struct TrashEntry {
  QString file;
  QString info;
};

// Every Trash a file moved from `photo` may be in (the home Trash, and those at the top of the
// photo's file system), each with the folder its records' relative paths start from.
QList<std::pair<QString, QString>> trashesFor(const QString& photo) {
  QList<std::pair<QString, QString>> trashes{{dataHome() + QStringLiteral("/Trash"), QString()}};
  const QString top = mountTop(photo);
  if (!top.isEmpty()) {
    const QString uid = QString::number(::getuid());
    trashes.append({top + QStringLiteral("/.Trash/") + uid, top});
    trashes.append({top + QStringLiteral("/.Trash-") + uid, top});
  }
  return trashes;
}

// The value of one key of a Trash record ("Path", "DeletionDate").
QString trashInfoValue(const QByteArray& info, const QByteArray& key) {
  for (const QByteArray& line : info.split('\n')) {
    if (line.startsWith(key + '=')) return QString::fromUtf8(line.mid(key.size() + 1).trimmed());
  }
  return {};
}

// The newest Trash record for `photo` made at or after `since` (ms since the epoch): where a
// move to the Trash that the journal did not see finish has put the photo.
std::optional<TrashEntry> findInTrash(const QString& photo, qint64 since) {
  std::optional<TrashEntry> newest;
  QDateTime newestDate;
  // The records' dates have whole seconds.
  const QDateTime earliest = QDateTime::fromMSecsSinceEpoch(since - since % 1000 - 1000);
  for (const auto& [trash, top] : trashesFor(photo)) {
    const QDir infoFolder(trash + QStringLiteral("/info"));
    for (const QString& name :
         infoFolder.entryList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
      QFile infoFile(infoFolder.filePath(name));
      if (!infoFile.open(QIODevice::ReadOnly)) continue;
      const QByteArray info = infoFile.read(64 * 1024);
      const QString recorded = trashInfoValue(info, "Path");
      // Percent-encoded as the Trash's rules ask, or as it is, as Qt writes it.
      QString path = QUrl::fromPercentEncoding(recorded.toUtf8());
      if (QDir::isRelativePath(path) && !top.isEmpty()) path = top + QLatin1Char('/') + path;
      if (path != photo && recorded != photo) continue;
      const QDateTime date =
          QDateTime::fromString(trashInfoValue(info, "DeletionDate"), Qt::ISODate);
      if (!date.isValid() || date < earliest || (newest && date < newestDate)) continue;
      newestDate = date;
      newest = TrashEntry{trash + QStringLiteral("/files/") + name.chopped(10),
                          infoFolder.filePath(name)};
    }
  }
  return newest;
}

// A result that has no original left to go back: it takes the original's place (or the next
// free name beside it), rather than leave with its work folder.
void keepResult(const WorkRecord& record) {
  QString place = record.finalPath;
  if (place.isEmpty()) {
    const QFileInfo photo(record.photo);
    place = photo.absolutePath() + QLatin1Char('/') + photo.completeBaseName() + QLatin1Char('.') +
            QFileInfo(record.result).suffix();
  }
  moveToFreeName(record.result, place);
}

// The original and its result, once the replacement had begun. True when the result is at the
// original's place.
bool settleReplacement(const WorkRecord& record) {
  // The result leaves the work folder only for its place, and only once its name is recorded.
  if (exists(record.finalPath) && !exists(record.result)) return true;

  std::optional<TrashEntry> trashed;
  if (exists(record.trashLocation)) {
    trashed = TrashEntry{record.trashLocation, {}};
  } else {
    trashed = findInTrash(record.photo, record.trashedAfter);
  }
  if (trashed && !exists(trashed->file)) {
    // A move to the Trash cut short before the file went: only its Trash record was made.
    if (QFileInfo(trashed->info).isFile()) QFile::remove(trashed->info);
    trashed.reset();
  }
  if (!exists(record.photo) && trashed)
    Platform::FreedesktopTrash().putBack(trashed->file, record.photo);
  if (!exists(record.photo) && exists(record.result)) keepResult(record);
  return false;
}

// The earlier result that waited under its hidden name.
void settleEarlierResult(const WorkRecord& record, bool newResultInPlace) {
  if (!exists(record.setAside)) return;
  if (newResultInPlace) {
    removeOwn(record, record.setAside);
  } else {
    restoreSetAside(record.setAside, record.previousOutput);
  }
}

// Settles every record in one process's folder and removes them with it.
int settleFolder(const QString& folder) {
  int settled = 0;
  const QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
    // Hidden names are records being written when their process ended.
    if (!entry.fileName().startsWith(QLatin1Char('.'))) {
      QFile file(entry.filePath());
      if (file.open(QIODevice::ReadOnly)) {
        if (const auto record = recordFromJson(file.readAll())) {
          resolveRecord(*record);
          ++settled;
        }
      }
    }
    QFile::remove(entry.filePath());
  }
  dir.rmdir(folder);
  return settled;
}

}  // namespace

void resolveRecord(const WorkRecord& record) {
  bool resultPlaced = false;
  if (record.trashedAfter > 0) resultPlaced = settleReplacement(record);
  const bool replacing = !record.workFolder.isEmpty();
  settleEarlierResult(record, replacing ? resultPlaced : exists(record.result));
  for (const QString& file : record.partialFiles) removeOwn(record, file);
  removeOwn(record, record.workFolder);
}

int resolveUnfinishedWork(const QString& journalFolder) {
  int settled = 0;
  const QDir journal(journalFolder);
  for (const QFileInfo& entry :
       journal.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString path = entry.filePath();
    if (entry.isDir()) {
      // A folder whose lock is gone: its settling was cut short.
      if (!QFileInfo::exists(path + kLockSuffix)) settled += settleFolder(path);
      continue;
    }
    if (!path.endsWith(kLockSuffix)) continue;
    const int lock = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (lock < 0) continue;
    // Held by a running Nimbra: its records are work in flight, not unfinished work.
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
      // A lock under a hidden name was never given its folder.
      if (!entry.fileName().startsWith(QLatin1Char('.')))
        settled += settleFolder(path.chopped(kLockSuffix.size()));
      QFile::remove(path);
    }
    ::close(lock);
  }
  return settled;
}
