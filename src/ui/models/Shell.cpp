#include "Shell.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

Shell::Actions& currentActions() {
  static Shell::Actions actions;
  return actions;
}

}  // namespace

void Shell::setActions(Actions actions) { currentActions() = std::move(actions); }

Shell::Shell(QObject* parent) : QObject(parent), m_actions(currentActions()) {}

void Shell::openWindow(const QString& id) {
  if (m_actions.openWindow) m_actions.openWindow(id);
}

void Shell::quit() {
  if (m_actions.quit) m_actions.quit();
}

void Shell::copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QFont Shell::fixedFont() const { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

bool Shell::openLink(const QUrl& url) {
  const bool web = url.isValid() && !url.host().isEmpty() &&
                   (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
  return web && QDesktopServices::openUrl(url);
}
