#include "PortalDialogs.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QUrl>
#include <QUuid>

namespace Platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString fileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Folders can be chosen from version 3 of the portal's FileChooser on.
constexpr uint foldersSince = 3;
// A portal that takes longer than this to say what it can is taken for none: the person is
// waiting for the panel they asked for.
constexpr int versionTimeoutMs = 3000;

}  // namespace

PortalDialogs::PortalDialogs(std::shared_ptr<Dialogs> fallback,
                             std::function<QString()> parentWindow, QDBusConnection bus,
                             QObject* parent)
    : QObject(parent),
      m_fallback(std::move(fallback)),
      m_parentWindow(std::move(parentWindow)),
      m_bus(std::move(bus)) {}

void PortalDialogs::choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) {
  const bool oneFolder = panel.chooseFolders && !panel.chooseFiles && !panel.multiple;
  if (!oneFolder || m_portal == Portal::absent || !m_bus.isConnected()) {
    if (m_fallback) m_fallback->choose(panel, std::move(chosen));
    return;
  }
  // One dialog at a time, as with Nimbra's own panel.
  if (m_chosen) {
    if (panel.cancelled) panel.cancelled();
    return;
  }
  m_panel = panel;
  m_chosen = std::move(chosen);
  if (m_portal == Portal::usable) return ask(panel, m_chosen);

  QDBusMessage get = QDBusMessage::createMethodCall(
      portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << fileChooser << QStringLiteral("version");
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, versionTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    const bool usable = !reply.isError() && reply.value().variant().toUInt() >= foldersSince;
    m_portal = usable ? Portal::usable : Portal::absent;
    const Panel panel = m_panel;
    auto chosen = m_chosen;
    if (usable) return ask(panel, chosen);
    end();
    if (m_fallback) m_fallback->choose(panel, chosen);
  });
}

void PortalDialogs::ask(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) {
  // The request's object path is known before the call, from our name on the bus and a token
  // of our own, so that an answer given at once is not missed.
  const QString token = QStringLiteral("nimbra") + QUuid::createUuid().toString(QUuid::Id128);
  QString sender = m_bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  listen(QStringLiteral("%1/request/%2/%3").arg(portalPath, sender, token));

  QDBusMessage open = QDBusMessage::createMethodCall(portalService, portalPath, fileChooser,
                                                     QStringLiteral("OpenFile"));
  open << (m_parentWindow ? m_parentWindow() : QString()) << panel.message
       << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("accept_label"), panel.prompt},
                      {QStringLiteral("modal"), true},
                      {QStringLiteral("multiple"), false},
                      {QStringLiteral("directory"), true}};
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(open), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, panel, chosen] {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
      // No dialog: Nimbra's own panel serves from now on.
      m_portal = Portal::absent;
      end();
      if (m_fallback) m_fallback->choose(panel, chosen);
      return;
    }
    // Portals older than the handle token answer on a path of their own.
    if (reply.value().path() != m_request) listen(reply.value().path());
  });
}

void PortalDialogs::listen(const QString& request) {
  if (!m_request.isEmpty()) {
    m_bus.disconnect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                     SLOT(respond(uint, QVariantMap)));
  }
  m_request = request;
  m_bus.connect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                SLOT(respond(uint, QVariantMap)));
}

void PortalDialogs::respond(uint response, const QVariantMap& results) {
  if (!m_chosen) return;
  QList<QUrl> folders;
  for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
    const QUrl url(uri);
    if (url.isLocalFile()) folders.append(url);
  }
  const auto chosen = m_chosen;
  const auto cancelled = m_panel.cancelled;
  end();
  // 0: chosen; 1: cancelled; 2: ended some other way.
  if (response == 0 && !folders.isEmpty()) {
    chosen(folders);
  } else if (cancelled) {
    cancelled();
  }
}

void PortalDialogs::end() {
  if (!m_request.isEmpty()) {
    m_bus.disconnect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                     SLOT(respond(uint, QVariantMap)));
  }
  m_request.clear();
  m_chosen = nullptr;
  m_panel = {};
}

}  // namespace Platform
