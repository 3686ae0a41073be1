#include "BackdropFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList filesIn(const QString& folder, QDir::Filters filters, auto keep) {
  QStringList files;
  if (folder.isEmpty()) return files;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(filters, QDir::Unsorted)) {
    if (keep(entry.suffix())) files.append(entry.filePath());
  }
  return files;
}

}  // namespace

QStringList landscapeFiles(const QString& backgroundsFolder) {
  return filesIn(backgroundsFolder, QDir::Files | QDir::Hidden,
                 [](const QString& extension) { return extension == QLatin1String("jxl"); });
}

QStringList folderPhotos(const QString& folder) {
  static const QStringList extensions{"jpg", "jpeg", "png",  "heic", "heif",
                                      "jxl", "tif",  "tiff", "webp", "avif"};
  return filesIn(folder, QDir::Files,
                 [](const QString& extension) { return extensions.contains(extension.toLower()); });
}
