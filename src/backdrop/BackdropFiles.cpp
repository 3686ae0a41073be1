/*
 * Lists the files each backdrop source can pick from: the included landscapes by an exact,
 * case-sensitive "jxl" suffix with hidden files counted, and the user's photos through photosIn
 * with a case-insensitive test of the suffix.
 */
#include "BackdropFiles.h"

#include <QDir>
#include <QFileInfo>

#include "PhotoFiles.h"

QStringList landscapeFiles(const QString& backgroundsFolder) {
  QStringList files;
  // An empty path would make QDir list the current directory, so it gives no files.
  if (backgroundsFolder.isEmpty()) return files;
  for (const QFileInfo& entry :
       QDir(backgroundsFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
    if (entry.suffix() == QLatin1String("jxl")) files.append(entry.filePath());
  }
  return files;
}

QStringList folderPhotos(const QString& folder) {
  // The kinds the backdrop shows: a part of what Nimbra converts.
  static const QStringList drawable{"jpg", "jpeg", "png",  "heic", "heif",
                                    "jxl", "tif",  "tiff", "webp", "avif"};
  return photosIn(folder, [](const QString& name) {
    return drawable.contains(QFileInfo(name).suffix().toLower());
  });
}
