#include "FreedesktopTrash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
  // Qt makes the home Trash inside the user's data folder but not the folder itself; when
  // that folder is missing it falls back to "files" and "info" folders in the current
  // working folder. Making the data folder first keeps the file in the real Trash.
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));

  QFile file(path);
  if (!file.moveToTrash()) return {.ok = false, .location = {}, .error = file.errorString()};
  // After the move QFile names the file's place in the Trash.
  const QString location = file.fileName();
  if (QFileInfo(location).isAbsolute()) return {.ok = true, .location = location, .error = {}};

  // A place relative to the working folder is no Trash: give the file its place back.
  const QString stray = QFileInfo(location).absoluteFilePath();
  putBack(stray, path);
  QDir strayTrash = QFileInfo(stray).absoluteDir();
  strayTrash.rmdir(strayTrash.absolutePath());  // only when empty
  strayTrash.cdUp();
  strayTrash.rmdir(QStringLiteral("info"));
  return {.ok = false,
          .location = {},
          .error = QCoreApplication::translate("Trash", "Não foi possível encontrar o Lixo")};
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
