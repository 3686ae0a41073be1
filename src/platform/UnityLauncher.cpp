/*
 * Sends the launcher entry's Update signal on the given bus, from an object path derived from the
 * application URI, and passes attention requests to the injected callback.
 */
#include "UnityLauncher.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>

namespace Platform {

UnityLauncher::UnityLauncher(std::function<void()> requestAttention, QString applicationUri,
                             QDBusConnection bus)
    : m_requestAttention(std::move(requestAttention)),
      m_applicationUri(std::move(applicationUri)),
      m_bus(std::move(bus)) {}

QString UnityLauncher::objectPath() const {
  // Object path elements allow only [A-Za-z0-9_]; a digest of the URI fits and stays fixed.
  const QByteArray digest =
      QCryptographicHash::hash(m_applicationUri.toUtf8(), QCryptographicHash::Md5).toHex();
  return QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(digest);
}

void UnityLauncher::setProgress(std::optional<double> progress) {
  QVariantMap properties;
  if (progress) {
    // Clamped to 0–1, so 1.4 shows a full bar and -0.2 an empty one.
    properties.insert(QStringLiteral("progress"), std::clamp(*progress, 0.0, 1.0));
    properties.insert(QStringLiteral("progress-visible"), true);
  } else {
    // No progress only hides the bar; no progress value is sent.
    properties.insert(QStringLiteral("progress-visible"), false);
  }
  QDBusMessage signal = QDBusMessage::createSignal(
      objectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  // The arguments are the application URI, then the property map.
  signal << m_applicationUri << properties;
  m_bus.send(signal);
}

void UnityLauncher::requestAttention() {
  if (m_requestAttention) m_requestAttention();
}

}  // namespace Platform
