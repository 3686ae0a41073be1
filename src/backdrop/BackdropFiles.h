// The photo files each backdrop source offers, in the order the folder lists them.
#pragma once

#include <QString>
#include <QStringList>

// The included landscapes: the files directly in `backgroundsFolder` whose extension is
// exactly "jxl". Empty when the folder is missing or cannot be listed.
QStringList landscapeFiles(const QString& backgroundsFolder);

// The user's photos: the files directly in `folder`, hidden ones left out, whose extension in
// lower case is jpg, jpeg, png, heic, heif, jxl, tif, tiff, webp or avif. Subfolders are not
// entered. Empty when the folder cannot be listed.
QStringList folderPhotos(const QString& folder);
