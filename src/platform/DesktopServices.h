// The real desktop services of the running application, for the session model.
#pragma once

#include <QWindow>
#include <functional>

#include "PlatformServices.h"
#include "UnityLauncher.h"

namespace Platform {

struct DesktopServicesOptions {
  // The open panels; none until the views provide them.
  std::shared_ptr<Dialogs> dialogs;
  // The window that asks for attention at the end of a session; none picks the first visible
  // top-level window.
  std::function<QWindow*()> attentionWindow;
  // The launcher entry whose icon shows the progress: "application://<desktop file>".
  QString launcherUri = UnityLauncher::defaultApplicationUri;
};

// Needs a QGuiApplication. Links and folders open through QDesktopServices.
Services desktopServices(DesktopServicesOptions options = {});

}  // namespace Platform
