/*
 * Finds the data folder by reading the /proc/self/exe link to the running executable and stepping
 * from its folder into ../share/nimbra.
 */
#include "ResourceFolder.h"

#include <QDir>
#include <QFile>
#include <filesystem>

namespace Platform {

QString resourceFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const QString binFolder =
      QFile::decodeName(QByteArray::fromStdString(executable.parent_path().native()));
  return QDir::cleanPath(binFolder + QStringLiteral("/../share/nimbra"));
}

}  // namespace Platform
