/*
 * Formats byte counts for display in the current default locale.
 */
#include "FileSize.h"

#include <QLocale>

#include "ByteCount.h"

QString fileSizeString(qint64 bytes) { return Platform::formatByteCount(bytes, QLocale()); }
