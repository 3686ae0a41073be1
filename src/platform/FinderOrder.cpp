#include "FinderOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace Platform {

namespace {

QCollator makeCollator() {
  QCollator collator{QLocale()};
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

// A collator may not be shared between threads; each thread keeps its own, rebuilt when the
// interface locale changed since it was made.
QCollator& threadCollator() {
  thread_local QCollator collator = makeCollator();
  if (collator.locale() != QLocale()) collator = makeCollator();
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
