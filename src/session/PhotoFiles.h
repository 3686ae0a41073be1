// Which photos a list of dropped or opened files and folders stands for.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The photos that the given files and folders stand for, sorted by full path in the file
// manager's order; nothing is de-duplicated. Missing paths and unsupported files are skipped.
// Folders are walked recursively, skipping hidden entries and never entering a folder named
// "Resized" below a given folder (that is where results land). Symbolic links to folders are
// not followed, so a link cycle cannot make the walk endless.
QStringList expandPhotos(const QStringList& paths);

// Whether Nimbra converts a file of this name (its extension decides).
bool isConvertibleName(const QString& name);

// The files directly inside a folder whose name `isPhoto` accepts, by default every photo
// Nimbra converts; hidden ones and subfolders left out, in the listing's order. Empty when the
// folder cannot be read.
QStringList photosIn(const QString& folder,
                     const std::function<bool(const QString& name)>& isPhoto = isConvertibleName);

// The file's size in bytes as the file system reports it; 0 when it cannot be read.
qint64 sizeOf(const QString& path);
