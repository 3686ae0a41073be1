/*
 * Builds the Services bundle from concrete desktop implementations, with dialogs taken from the
 * options as given. Links and folders reach the workspace through QDesktopServices. The launcher's
 * attention request alerts one window: the one named by the options' function or, when no function
 * is set, the first visible top-level window.
 */
#include "DesktopServices.h"

#include <QDesktopServices>
#include <QGuiApplication>

#include "DBusNotifications.h"
#include "DBusWorkspace.h"
#include "FreedesktopTrash.h"
#include "GuiApplicationState.h"
#include "GuiClipboard.h"
#include "UnityLauncher.h"

namespace Platform {

namespace {

QWindow* firstVisibleWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    // Windows with a transient parent, such as dialogs and popups, are skipped, so the alert lands
    // on a main window; with no visible window, no window is alerted.
    if (window->isVisible() && !window->transientParent()) return window;
  }
  return nullptr;
}

}  // namespace

Services desktopServices(DesktopServicesOptions options) {
  // An empty std::function tests false, so a default-constructed option picks firstVisibleWindow.
  std::function<QWindow*()> window =
      options.attentionWindow ? options.attentionWindow : firstVisibleWindow;
  // An alert with no duration lasts until the window is activated; nothing happens while the
  // application is already in front.
  auto alert = [window] {
    if (QWindow* target = window()) target->alert(0);
  };
  auto openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  Services services;
  services.trash = std::make_shared<FreedesktopTrash>();
  services.workspace = std::make_shared<DBusWorkspace>(openUrl);
  services.notifications = std::make_shared<DBusNotifications>();
  services.launcher = std::make_shared<UnityLauncher>(alert, options.launcherUri);
  services.applicationState = std::make_shared<GuiApplicationState>();
  services.clipboard = std::make_shared<GuiClipboard>();
  // Moved rather than built here: when the options carry no dialogs this stays null.
  services.dialogs = std::move(options.dialogs);
  return services;
}

}  // namespace Platform
