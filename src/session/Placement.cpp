/*
 * Decides where results and work files go and moves files without ever overwriting a name. It sets
 * aside, restores or deletes an earlier result. replaceOriginal replaces a photo by its converted
 * result in a fixed order: it flushes the result, asks the journal hook, moves the original to the
 * Trash, reserves a free name beside it, asks the hook again, moves the result in and flushes the
 * folders. A failure after the original is trashed undoes what it can before returning the error.
 */
#include "Placement.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "DiskSync.h"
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

// The work folder sits beside the photo on the same file system, and its leading dot keeps the
// folder walks from listing it.
QString newWorkFolder(const QString& photo, const QString& workID) {
  return QFileInfo(photo).absolutePath() + QStringLiteral("/.nimbra-work-") + workID;
}

// Success is judged by the folder's absence afterwards, so a folder already gone counts as
// removed.
bool removeWorkFolder(const QString& folder) {
  JXLConverter::removeQuietly(toFsPath(folder));
  return !QFileInfo::exists(folder);
}

// Example: /out/a.jxl with id X gives /out/.a.jxl.X.nimbra-old, in the same folder so the move is
// a rename.
QString setAsideName(const QString& previousOutput, const QString& workID) {
  const QFileInfo previous(previousOutput);
  return previous.absolutePath() + QStringLiteral("/.") + previous.fileName() + QLatin1Char('.') +
         workID + QStringLiteral(".nimbra-old");
}

// RENAME_NOREPLACE makes the rename fail on an existing target instead of replacing it.
bool moveWithoutReplacing(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
      0)
    return true;
  // Any other failure, such as the target existing, is returned with errno left for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without that rename: a new link fails on an existing name just the same.
  return ::link(source.constData(), target.constData()) == 0 && ::unlink(source.constData()) == 0;
}

bool setAside(const QString& previousOutput, const QString& setAsidePath) {
  // Never QFile::rename, which copies when it cannot rename: a set-aside must never leave two
  // copies behind.
  return moveWithoutReplacing(previousOutput, setAsidePath);
}

// Only when the preferred name is taken is a free variant reserved in the same folder, with the
// same base name and extension, and released after the move.
bool moveToFreeName(const QString& from, const QString& preferred) {
  if (moveWithoutReplacing(from, preferred)) return true;
  if (!QFileInfo::exists(preferred)) return false;
  const QFileInfo place(preferred);
  const std::filesystem::path free = JXLConverter::reserveOutputURL(
      toFsPath(place.absolutePath()), place.completeBaseName().toStdString(),
      JXLConverter::lowerExtension(toFsPath(preferred)), false);
  const bool moved = moveWithoutReplacing(from, fromFsPath(free));
  JXLConverter::release(free);
  return moved;
}

bool restoreSetAside(const QString& setAsidePath, const QString& previousOutput) {
  return moveToFreeName(setAsidePath, previousOutput);
}

// On success the old result is deleted; otherwise it goes back to its name, or to a free one if
// that name was taken.
bool settleSetAside(const QString& setAsidePath, const QString& previousOutput, bool succeeded) {
  if (succeeded) return QFile::remove(setAsidePath);
  return restoreSetAside(setAsidePath, previousOutput);
}

JXLConverter::ConversionError journalUnavailable() {
  return JXLConverter::ConversionError::encoderFailed(JXLConverter::localised(
      "Placement", QT_TRANSLATE_NOOP("Placement",
                                     "Não foi possível registar o trabalho em curso; o original "
                                     "foi mantido")));
}

JXLConverter::Expected<Replacement> replaceOriginal(Platform::Trash* trash, const QString& original,
                                                    const JXLConverter::ConversionOutput& converted,
                                                    const ReplacementSteps& steps) {
  using namespace JXLConverter;
  if (!trash)
    return SystemError{std::make_error_code(std::errc::operation_not_supported), trashFailedText()};
  const QString result = fromFsPath(converted.output);
  const QString workFolder = QFileInfo(result).absolutePath();
  // The result and its folder entry reach the disk before the original leaves, so a power cut
  // cannot lose both.
  if (!syncToDisk(result) || !syncToDisk(workFolder))
    return SystemError::fromErrno(errno, converted.output.string());

  // A false answer from the journal hook stops the work with the original untouched.
  if (steps.beforeTrash && !steps.beforeTrash()) return journalUnavailable();
  const Platform::Trash::Moved moved = trash->moveToTrash(original);
  if (!moved.ok) {
    return SystemError{std::make_error_code(std::errc::io_error),
                       moved.error.isEmpty() ? trashFailedText() : moved.error.toStdString()};
  }
  std::optional<QString> trashed;
  // An empty location leaves trashed unset, so undo then cannot put the original back.
  if (!moved.location.isEmpty()) trashed = moved.location;

  const QFileInfo info(original);
  // The original's base name with the result's extension, for example /p/IMG.jpg to /p/IMG.jxl, or
  // a free variant of it.
  const std::filesystem::path reserved =
      reserveOutputURL(toFsPath(info.absolutePath()), info.completeBaseName().toStdString(),
                       lowerExtension(converted.output), false);
  // Puts the original back when its Trash location is known, deletes the result and frees the
  // reserved name.
  const auto undo = [&] {
    if (trashed) trash->putBack(*trashed, original);
    removeQuietly(converted.output);
    release(reserved);
  };
  if (steps.beforePlacing && !steps.beforePlacing(moved.location, fromFsPath(reserved))) {
    undo();
    return journalUnavailable();
  }
  // Never over a file that appeared under the reserved name meanwhile.
  if (!moveWithoutReplacing(result, fromFsPath(reserved))) {
    // errno is saved first because the undo's own calls may change it.
    const int error = errno;
    undo();
    return SystemError::fromErrno(error, fromFsPath(reserved).toStdString());
  }
  release(reserved);
  // The new state of the photo's folder, and of the Trash, reaches the disk before the step
  // is taken as settled: the original in the Trash's "files" folder and its record in "info",
  // without which the file manager cannot put it back.
  syncToDisk(info.absolutePath());
  if (trashed) {
    const QFileInfo inTrash(*trashed);
    const QString trashRecords =
        QDir::cleanPath(inTrash.absolutePath() + QStringLiteral("/../info"));
    syncToDisk(trashRecords + QLatin1Char('/') + inTrash.fileName() + QStringLiteral(".trashinfo"));
    syncToDisk(trashRecords);
    syncToDisk(inTrash.absolutePath());
  }
  return Replacement{{reserved, converted.originalBytes, converted.newBytes}, trashed};
}
