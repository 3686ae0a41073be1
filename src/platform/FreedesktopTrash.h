// The freedesktop.org Trash of the user's desktop (the same one the file manager shows).
#pragma once

#include "PlatformServices.h"

namespace Platform {

class FreedesktopTrash final : public Trash {
 public:
  Moved moveToTrash(const QString& path) override;
  // Never replaces a file that has taken the old place in the meantime. The Trash record is
  // removed only once the file is back.
  bool putBack(const QString& trashedPath, const QString& originalPath) override;
};

}  // namespace Platform
