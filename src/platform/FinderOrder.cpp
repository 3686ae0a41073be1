#include "FinderOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace Platform {

namespace {

// Qt's collator compares plain code points for the C locale (the locale of a session started
// with LANG=C or C.UTF-8) and ignores numeric mode there; the root collation of English is
// what such a user expects instead.
QLocale collationLocale() {
  const QLocale locale;
  if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

QCollator makeCollator() {
  QCollator collator{collationLocale()};
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

// A collator may not be shared between threads; each thread keeps its own, rebuilt when the
// interface locale changed since it was made.
QCollator& threadCollator() {
  thread_local QCollator collator = makeCollator();
  if (collator.locale() != collationLocale()) collator = makeCollator();
  return collator;
}

}  // namespace

bool finderLess(const QString& a, const QString& b) {
  const int order = threadCollator().compare(a, b);
  if (order != 0) return order < 0;
  return a < b;
}

void sortInFinderOrder(QStringList& paths) {
  const QCollator& collator = threadCollator();
  std::vector<QCollatorSortKey> keys;
  keys.reserve(paths.size());
  for (const QString& path : paths) keys.push_back(collator.sortKey(path));

  std::vector<qsizetype> order(paths.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
    const int byKey = keys[x].compare(keys[y]);
    if (byKey != 0) return byKey < 0;
    return paths[x] < paths[y];
  });

  QStringList sorted;
  sorted.reserve(paths.size());
  for (qsizetype index : order) sorted.append(paths[index]);
  paths = std::move(sorted);
}

}  // namespace Platform
