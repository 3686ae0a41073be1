#include "ByteCount.h"

#include <cmath>

namespace Platform {

namespace {

// Decimals shown per unit: bytes, kB, MB, GB and larger.
int decimalsFor(int power) {
  if (power <= 1) return 0;
  if (power == 2) return 1;
  return 2;
}

// The locale's word for 1000^power bytes ("bytes", "kB", "MB" …), taken from Qt's own
// formatting of exactly one such unit.
QString unitWord(const QLocale& locale, int power) {
  const qint64 oneUnit = qint64(std::pow(1000.0, power));
  const QString one = locale.formattedDataSize(oneUnit, 0, QLocale::DataSizeSIFormat);
  const qsizetype space = one.indexOf(QLatin1Char(' '));
  return space < 0 ? one : one.mid(space + 1);
}

QString withoutTrailingZeros(QString number, const QLocale& locale) {
  const QString point = locale.decimalPoint();
  if (!number.contains(point)) return number;
  const QString zero = locale.zeroDigit();
  while (number.endsWith(zero)) number.chop(zero.size());
  if (number.endsWith(point)) number.chop(point.size());
  return number;
}

}  // namespace

QString formatByteCount(qint64 bytes, const QLocale& locale) {
  // The magnitude as unsigned, so that the most negative count stays representable.
  const quint64 magnitude = bytes < 0 ? quint64(0) - quint64(bytes) : quint64(bytes);
  int power = 0;
  while (power < 6 && double(magnitude) >= std::pow(1000.0, power + 1)) ++power;

  double scale = std::pow(10.0, decimalsFor(power));
  double value = std::round(double(magnitude) / std::pow(1000.0, power) * scale) / scale;
  if (value >= 1000.0 && power < 6) {
    ++power;
    scale = std::pow(10.0, decimalsFor(power));
    value = std::round(double(magnitude) / std::pow(1000.0, power) * scale) / scale;
  }

  QString number =
      power == 0 ? locale.toString(magnitude)
                 : withoutTrailingZeros(locale.toString(value, 'f', decimalsFor(power)), locale);
  const QString sign = bytes < 0 ? locale.negativeSign() : QString();
  return sign + number + QLatin1Char(' ') + unitWord(locale, power);
}

}  // namespace Platform
