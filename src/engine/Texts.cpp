/*
 * Translates through Qt; a key with no translation comes back unchanged, as UTF-8.
 */
#include "Texts.h"

#include <QCoreApplication>

namespace JXLConverter {

std::string localised(const char* context, const char* key) {
  return QCoreApplication::translate(context, key).toStdString();
}

}  // namespace JXLConverter
