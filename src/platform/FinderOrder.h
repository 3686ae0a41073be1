// The file manager's order of names: digits compare as numbers and case does not matter, so
// "IMG_2" comes before "IMG_10" and "a" next to "B".
#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// Sorts in place. One collation key per path, so ten thousand paths sort quickly.
void sortInFinderOrder(QStringList& paths);

// Whether `a` comes before `b`. Names the collator finds equal fall back to plain string
// order, so the order is total and repeatable.
bool finderLess(const QString& a, const QString& b);

}  // namespace Platform
