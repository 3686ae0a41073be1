// The progress bar on the launcher icon through com.canonical.Unity.LauncherEntry, which
// KDE Plasma, Ubuntu Dock and Dash to Dock show; the attention request is the window's own.
#pragma once

#include <QDBusConnection>
#include <functional>

#include "PlatformServices.h"

namespace Platform {

class UnityLauncher final : public Launcher {
 public:
  inline static const QString defaultApplicationUri =
      QStringLiteral("application://nimbra.desktop");

  // `requestAttention` asks the window system to mark the application (a window's alert);
  // none makes attention requests do nothing.
  explicit UnityLauncher(std::function<void()> requestAttention = {},
                         QString applicationUri = defaultApplicationUri,
                         QDBusConnection bus = QDBusConnection::sessionBus());

  void setProgress(std::optional<double> progress) override;
  void requestAttention() override;

  // Where the Update signal comes from; fixed per application.
  QString objectPath() const;

 private:
  std::function<void()> m_requestAttention;
  QString m_applicationUri;
  QDBusConnection m_bus;
};

}  // namespace Platform
