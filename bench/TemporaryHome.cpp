/*
 * Points the four XDG base-directory variables at subfolders of `home` named after each variable,
 * such as home/XDG_DATA_HOME.
 */
#include "TemporaryHome.h"

#include <QFile>

namespace bench {

void useTemporaryHome(const QString& home) {
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    qputenv(variable, QFile::encodeName(home + QLatin1Char('/') + QLatin1String(variable)));
  }
}

}  // namespace bench
