// Paths above the engine are QStrings; the engine speaks std::filesystem. File names travel
// between the two in the local 8-bit encoding, so that no name is ever mangled on the way.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

inline std::filesystem::path toFsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString fromFsPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}
