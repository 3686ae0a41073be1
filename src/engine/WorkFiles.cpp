/*
 * Makes random UUID strings in upper case without braces, and deletes a file or folder tree with
 * any filesystem error discarded.
 */
#include "WorkFiles.h"

#include <QUuid>

namespace JXLConverter {

std::string newUUID() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

void removeQuietly(const std::filesystem::path& path) noexcept {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace JXLConverter
