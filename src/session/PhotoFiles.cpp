#include "PhotoFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "FinderOrder.h"
#include "Paths.h"
#include "Vocabulary.h"

namespace {

bool isSupportedName(const char* name) { return JXLConverter::isSupported(name); }

// readdir() and the entry's type spare a stat per file: ten thousand photos are listed in a
// few milliseconds. Entries whose type the file system does not report are asked with lstat.
void walk(const QByteArray& folder, QStringList& found) {
  DIR* dir = opendir(folder.constData());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.') continue;  // hidden, and "." and ".."
    const QByteArray path = folder + '/' + name;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (lstat(path.constData(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR) {
      if (qstrcmp(name, "Resized") != 0) walk(path, found);
    } else if (isSupportedName(name)) {
      if (type == DT_LNK) {
        // A link counts as the file it points to; a link to a folder is neither walked nor
        // taken for a photo.
        struct stat st;
        if (stat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
      }
      found.append(QFile::decodeName(path));
    }
  }
  closedir(dir);
}

}  // namespace

QStringList expandPhotos(const QStringList& paths) {
  QStringList found;
  for (const QString& given : paths) {
    if (given.isEmpty()) continue;
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(given));
    const QByteArray encoded = QFile::encodeName(clean);
    struct stat st;
    if (stat(encoded.constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      walk(encoded == "/" ? QByteArray() : encoded, found);
    } else if (isConvertibleName(clean)) {
      found.append(clean);
    }
  }
  Platform::sortInFinderOrder(found);
  return found;
}

bool isConvertibleName(const QString& name) { return JXLConverter::isSupported(toFsPath(name)); }

QStringList photosIn(const QString& folder,
                     const std::function<bool(const QString& name)>& isPhoto) {
  QStringList photos;
  if (folder.isEmpty()) return photos;  // not the working folder
  const QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    if (isPhoto(name)) photos.append(dir.filePath(name));
  }
  return photos;
}

qint64 sizeOf(const QString& path) {
  struct stat st;
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return static_cast<qint64>(st.st_size);
}
