/*
 * Checks Platform::formatByteCount in a US English and a Portugal Portuguese locale: counts below
 * 1000 are written in bytes, larger ones in decimal units of 1000, rounded to a few significant
 * digits with trailing zeros dropped and with the locale's decimal separator. The second test
 * takes both ends of qint64, where negating the smallest value has no positive counterpart.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ByteCount.h"

TEST(AByteCount, isWrittenInDecimalUnitsWithTheFileManagersPrecision) {
  struct Row {
    qint64 bytes;
    const char* english;
    const char* portuguese;
  };
  // Rounding can cross a unit: 999,499 stays "999 kB" but 999,500 rounds to 1000 kB and is written
  // "1 MB"; 999,960,000 likewise becomes "1 GB", and 412,500 rounds half up to "413 kB".
  const Row rows[] = {
      {0, "0 bytes", "0 bytes"},
      {812, "812 bytes", "812 bytes"},
      {999, "999 bytes", "999 bytes"},
      {1000, "1 kB", "1 kB"},
      {412'499, "412 kB", "412 kB"},
      {412'500, "413 kB", "413 kB"},
      {999'499, "999 kB", "999 kB"},
      {999'500, "1 MB", "1 MB"},
      {2'000'000, "2 MB", "2 MB"},
      {38'400'000, "38.4 MB", "38,4 MB"},
      {4'249'999, "4.2 MB", "4,2 MB"},
      {999'960'000, "1 GB", "1 GB"},
      {1'234'567'890, "1.23 GB", "1,23 GB"},
      {1'500'000'000'000, "1.5 TB", "1,5 TB"},
      {-38'400'000, "-38.4 MB", "-38,4 MB"},
  };
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale portuguese(QLocale::Portuguese, QLocale::Portugal);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(Platform::formatByteCount(row.bytes, english).toStdString(), row.english);
    EXPECT_EQ(Platform::formatByteCount(row.bytes, portuguese).toStdString(), row.portuguese);
  }
}

TEST(AByteCount, handlesTheLargestCountsOfEitherSign) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // qint64's largest value is about 9.22 × 10^18 bytes, so the exabyte unit must exist; its
  // smallest is one further from zero and must still give "-9.22 EB".
  EXPECT_EQ(Platform::formatByteCount(std::numeric_limits<qint64>::max(), english), "9.22 EB");
  EXPECT_EQ(Platform::formatByteCount(std::numeric_limits<qint64>::min(), english), "-9.22 EB");
}
