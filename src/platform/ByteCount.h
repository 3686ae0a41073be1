// Byte counts as the file manager shows them.
#pragma once

#include <QLocale>
#include <QString>

namespace Platform {

// Decimal (SI) units in the given locale's words, with the precision the file manager uses:
// whole numbers up to kilobytes, one decimal for megabytes, two from gigabytes on, trailing
// zeros dropped ("0 bytes", "812 bytes", "412 kB", "38.4 MB", "2 MB", "1.23 GB"). A value
// that rounds up to 1000 of a unit is written in the next unit ("1 MB", not "1000 kB").
// Negative counts keep their sign.
QString formatByteCount(qint64 bytes, const QLocale& locale = {});

}  // namespace Platform
