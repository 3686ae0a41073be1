/*
 * Formats byte counts in the default locale and turns percentages into whole numbers. wholePercent
 * gives 0 for non-finite input, clamps to ±1e12 and rounds halves away from zero through llround.
 * For example, 38.5 becomes 39 and −38.5 becomes −39.
 */
#include "SizeText.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "ByteCount.h"

QString fileSizeString(qint64 bytes) { return Platform::formatByteCount(bytes, QLocale()); }

QString sizeChangeText(qint64 before, qint64 after, int blanks) {
  const QString gap(blanks, QLatin1Char(' '));
  return fileSizeString(before) + gap + QChar(0x2192) + gap + fileSizeString(after);
}

long long wholePercent(double percent) {
  if (!std::isfinite(percent)) return 0;
  return std::llround(std::clamp(percent, -1e12, 1e12));
}

QString savedPercentText(double savedFraction) {
  //: %1 is the percentage saved, a whole number
  return QCoreApplication::translate("SizeText", "−%1%").arg(wholePercent(savedFraction * 100));
}
