#pragma once

#include <QString>

namespace bench {

// Points this process's preferences, Trash, caches and journal into `home`, so that a run
// touches nothing of the user's own.
void useTemporaryHome(const QString& home);

}  // namespace bench
