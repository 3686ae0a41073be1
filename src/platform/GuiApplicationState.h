// Whether one of the application's windows has the focus.
#pragma once

#include "PlatformServices.h"

namespace Platform {

class GuiApplicationState final : public ApplicationState {
 public:
  bool isActive() const override;
};

}  // namespace Platform
