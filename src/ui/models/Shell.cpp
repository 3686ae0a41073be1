/*
 * Each engine gets its own Shell, built from that engine's context. The window and quit actions
 * are copied out once at construction, and every call checks that its action exists before using
 * it.
 */
#include "Shell.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>

Shell::Shell(const AppContext& context, QObject* parent)
    : QObject(parent), m_openWindow(context.openWindow), m_quit(context.quit) {}

Shell* Shell::create(QQmlEngine* engine, QJSEngine*) { return new Shell(AppContext::of(engine)); }

void Shell::openWindow(const QString& id) {
  if (m_openWindow) m_openWindow(id);
}

void Shell::quit() {
  if (m_quit) m_quit();
}

void Shell::copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QFont Shell::fixedFont() const { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

bool Shell::openLink(const QUrl& url) {
  // Only a valid address with a host and a web scheme reaches the desktop; anything else returns
  // false.
  const bool web =
      url.isValid() && !url.host().isEmpty() &&
      (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
  return web && QDesktopServices::openUrl(url);
}
