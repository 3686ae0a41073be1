// The desktop clipboard of the running Qt GUI application.
#pragma once

#include "PlatformServices.h"

namespace Platform {

class GuiClipboard final : public Clipboard {
 public:
  void setText(const QString& text) override;
};

}  // namespace Platform
