// Where the application's data lies: ../share/nimbra/ beside the running executable, so that
// build/bin/nimbra reads build/share/nimbra/ and an installed /usr/bin/nimbra reads
// /usr/share/nimbra/.
#pragma once

#include <QString>

namespace Platform {

// The folder's path, whether or not it exists; empty when the running executable cannot be
// found.
QString resourceFolder();

}  // namespace Platform
