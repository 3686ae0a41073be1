#include "Placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "OutputNames.h"
#include "Paths.h"
#include "Texts.h"
#include "WorkFiles.h"

namespace {

// Only for a Trash that fails without saying why.
std::string trashFailedText() {
  return JXLConverter::localised(
      "Placement", QT_TRANSLATE_NOOP("Placement", "Não foi possível mover o original para o Lixo"));
}

}  // namespace

QString outputFolderFor(const QString& photo, bool useCustomFolder,
                        const std::optional<QString>& customFolder) {
  if (useCustomFolder && customFolder) return *customFolder;
  return QFileInfo(photo).absolutePath() + QStringLiteral("/Resized");
}

QString newWorkFolder(const QString& photo) {
  return QFileInfo(photo).absolutePath() + QStringLiteral("/.nimbra-work-") +
         QString::fromStdString(JXLConverter::newUUID());
}

void removeWorkFolder(const QString& folder) {
  QFile::remove(folder + QStringLiteral("/.DS_Store"));
  QDir().rmdir(folder);  // only succeeds when empty
}

std::optional<QString> setAside(const QString& previousOutput) {
  const QFileInfo previous(previousOutput);
  if (!previous.exists()) return std::nullopt;
  const QString hidden = previous.absolutePath() + QStringLiteral("/.") + previous.fileName() +
                         QLatin1Char('.') + QString::fromStdString(JXLConverter::newUUID()) +
                         QStringLiteral(".nimbra-old");
  // rename(2) and not QFile::rename: the latter copies when it cannot rename, and a set-aside
  // must never leave two copies behind.
  if (std::rename(QFile::encodeName(previousOutput).constData(),
                  QFile::encodeName(hidden).constData()) != 0)
    return std::nullopt;
  return hidden;
}

void settleSetAside(const QString& setAsidePath, const QString& previousOutput, bool succeeded) {
  if (succeeded) {
    QFile::remove(setAsidePath);
  } else {
    std::rename(QFile::encodeName(setAsidePath).constData(),
                QFile::encodeName(previousOutput).constData());
  }
}

JXLConverter::Expected<Replacement> replaceOriginal(
    Platform::Trash* trash, const QString& original,
    const JXLConverter::ConversionOutput& converted) {
  using namespace JXLConverter;
  if (!trash)
    return SystemError{std::make_error_code(std::errc::operation_not_supported), trashFailedText()};
  const Platform::Trash::Moved moved = trash->moveToTrash(original);
  if (!moved.ok) {
    return SystemError{std::make_error_code(std::errc::io_error),
                       moved.error.isEmpty() ? trashFailedText() : moved.error.toStdString()};
  }
  std::optional<QString> trashed;
  if (!moved.location.isEmpty()) trashed = moved.location;

  const QFileInfo info(original);
  const std::filesystem::path reserved =
      reserveOutputURL(toFsPath(info.absolutePath()), info.completeBaseName().toStdString(),
                       lowerExtension(converted.output), false);
  std::error_code error;
  std::filesystem::rename(converted.output, reserved, error);
  release(reserved);
  if (error) {
    if (trashed) trash->putBack(*trashed, original);
    removeQuietly(converted.output);
    return SystemError::fromCode(error, fromFsPath(reserved).toStdString());
  }
  return Replacement{{reserved, converted.originalBytes, converted.newBytes}, trashed};
}
