#include "WindowChrome.h"

#include <QMouseEvent>

void WindowChrome::setWindow(QQuickWindow* window) {
  if (window == m_window) return;
  if (m_window) m_window->removeEventFilter(this);
  m_window = window;
  // Watching the window itself sees every move over it, whichever item is under the pointer,
  // and none of another window.
  if (m_window) m_window->installEventFilter(this);
  emit windowChanged();
  setVisible(false);
}

void WindowChrome::track(QPointF position) {
  const bool wanted = position.x() < cornerWidth && position.y() < cornerHeight;
  setVisible(wanted);
}

void WindowChrome::leave() { setVisible(false); }

bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window) {
    if (event->type() == QEvent::MouseMove) {
      track(static_cast<QMouseEvent*>(event)->position());
    } else if (event->type() == QEvent::Leave) {
      leave();
    }
  }
  return false;  // never consumes an event
}

void WindowChrome::setVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  emit buttonsVisibleChanged();
}
