#include "WorkJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "DiskSync.h"
#include "WorkFiles.h"

namespace {

const QLatin1String kRecordSuffix(".json");

QString stateHome() {
  const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
  // XDG's rules for these folders ignore a relative path.
  if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
  return QDir::homePath() + QStringLiteral("/.local/state");
}

bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += count;
  }
  return true;
}

}  // namespace

QString defaultJournalFolder() { return stateHome() + QStringLiteral("/nimbra/journal"); }

QByteArray toJson(const WorkRecord& record) {
  QJsonObject object{
      {"id", record.id},
      {"photo", record.photo},
      {"workFolder", record.workFolder},
      {"partialFiles", QJsonArray::fromStringList(record.partialFiles)},
      {"previousOutput", record.previousOutput},
      {"setAside", record.setAside},
      {"result", record.result},
      // As text: a JSON number is a double.
      {"trashedAfter", QString::number(record.trashedAfter)},
      {"trashLocation", record.trashLocation},
      {"finalPath", record.finalPath},
  };
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<WorkRecord> recordFromJson(const QByteArray& json) {
  const QJsonObject object = QJsonDocument::fromJson(json).object();
  WorkRecord record;
  record.id = object.value("id").toString();
  if (QUuid::fromString(record.id).isNull()) return std::nullopt;
  record.photo = object.value("photo").toString();
  record.workFolder = object.value("workFolder").toString();
  for (const auto& file : object.value("partialFiles").toArray())
    record.partialFiles.append(file.toString());
  record.previousOutput = object.value("previousOutput").toString();
  record.setAside = object.value("setAside").toString();
  record.result = object.value("result").toString();
  record.trashedAfter = object.value("trashedAfter").toString().toLongLong();
  record.trashLocation = object.value("trashLocation").toString();
  record.finalPath = object.value("finalPath").toString();
  return record;
}

WorkJournal::WorkJournal(QString folder) : m_folder(std::move(folder)) {}

WorkJournal::~WorkJournal() {
  if (m_lockFile < 0) return;
  // Records of conversions that never settled stay for the next start; otherwise this
  // process's part goes, its folder before the lock that guards it.
  if (QDir().rmdir(m_ownFolder)) QFile::remove(m_ownFolder + QStringLiteral(".lock"));
  ::close(m_lockFile);
}

bool WorkJournal::open() {
  if (m_lockFile >= 0) return true;
  if (!QDir().mkpath(m_folder)) return false;
  QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const QString owner =
      m_folder + QLatin1Char('/') + QString::fromStdString(JXLConverter::newUUID());
  // The lock is taken under a hidden name and only then given its own, so that no other start
  // can find it unlocked and take this live process for a dead one.
  const QString hidden =
      m_folder + QStringLiteral("/.") + QFileInfo(owner).fileName() + QStringLiteral(".lock");
  const int fd =
      ::open(QFile::encodeName(hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(QFile::encodeName(hidden).constData(),
               QFile::encodeName(owner + QStringLiteral(".lock")).constData()) != 0) {
    ::unlink(QFile::encodeName(hidden).constData());
    ::close(fd);
    return false;
  }
  if (!QDir().mkdir(owner)) {
    QFile::remove(owner + QStringLiteral(".lock"));
    ::close(fd);
    return false;
  }
  // The records of this process are found only through this folder: it reaches the disk before
  // any of them is taken as written.
  if (!syncToDisk(m_folder)) {
    QDir().rmdir(owner);
    QFile::remove(owner + QStringLiteral(".lock"));
    ::close(fd);
    return false;
  }
  m_lockFile = fd;
  m_ownFolder = owner;
  return true;
}

QString WorkJournal::recordPath(const WorkRecord& record) const {
  return m_ownFolder + QLatin1Char('/') + record.id + kRecordSuffix;
}

bool WorkJournal::write(const WorkRecord& record, bool durable) {
  {
    std::lock_guard guard(m_lock);
    if (!open()) return false;
  }
  // Written beside, then renamed over the old state: a record is always whole.
  const QString path = recordPath(record);
  const QString temporary = m_ownFolder + QStringLiteral("/.") + record.id + kRecordSuffix;
  const int fd = ::open(QFile::encodeName(temporary).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = writeAll(fd, toJson(record));
  if (written && durable) written = ::fsync(fd) == 0;
  ::close(fd);
  if (written) {
    written = ::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(path).constData()) == 0;
  }
  if (!written) {
    QFile::remove(temporary);
    return false;
  }
  return !durable || syncToDisk(m_ownFolder);
}

void WorkJournal::clear(const WorkRecord& record) {
  {
    std::lock_guard guard(m_lock);
    if (m_lockFile < 0) return;
  }
  // Not flushed: a record that comes back after a power cut finds its conversion settled, and
  // settling it again changes nothing.
  QFile::remove(recordPath(record));
}
