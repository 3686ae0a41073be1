#include "FreedesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform {

namespace {

// A trashed file lies in <trash>/files/<name>; its record is <trash>/info/<name>.trashinfo.
// Anything outside that layout has no record to remove.
QString trashInfoPath(const QString& trashedPath) {
  const QFileInfo trashed(trashedPath);
  const QDir filesFolder = trashed.absoluteDir();
  if (filesFolder.dirName() != QStringLiteral("files")) return {};
  QDir trashFolder = filesFolder;
  if (!trashFolder.cdUp()) return {};
  return trashFolder.filePath(QStringLiteral("info/") + trashed.fileName() +
                              QStringLiteral(".trashinfo"));
}

}  // namespace

Trash::Moved FreedesktopTrash::moveToTrash(const QString& path) {
  QFile file(path);
  if (!file.moveToTrash()) return {.ok = false, .location = {}, .error = file.errorString()};
  // After the move QFile names the file's place in the Trash.
  return {.ok = true, .location = file.fileName(), .error = {}};
}

bool FreedesktopTrash::putBack(const QString& trashedPath, const QString& originalPath) {
  const QFileInfo trashed(trashedPath);
  if (!trashed.exists() && !trashed.isSymLink()) return false;
  if (QFileInfo::exists(originalPath) || QFileInfo(originalPath).isSymLink()) return false;

  const bool moved = trashed.isDir() ? QDir().rename(trashedPath, originalPath)
                                     : QFile::rename(trashedPath, originalPath);
  if (!moved) return false;

  const QString info = trashInfoPath(trashedPath);
  if (!info.isEmpty()) QFile::remove(info);
  return true;
}

}  // namespace Platform
