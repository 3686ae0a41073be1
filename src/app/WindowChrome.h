// The main window's own buttons (close, minimise, maximise) stay out of the way of the photo
// behind them: they are hidden until the pointer enters the window's top-left corner, and hide
// again when it leaves the corner or the window. Only the pointer's moves in this window count.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class WindowChrome : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_DISABLE_COPY_MOVE(WindowChrome)
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  // Whether the buttons are shown (or fading in); false from the moment the window is set.
  Q_PROPERTY(bool buttonsVisible READ buttonsVisible NOTIFY buttonsVisibleChanged)

 public:
  // The corner, from the window's top-left: x under 120 and y under 56 points.
  static constexpr qreal cornerWidth = 120;
  static constexpr qreal cornerHeight = 56;

  explicit WindowChrome(QObject* parent = nullptr) : QObject(parent) {}

  QQuickWindow* window() const { return m_window; }
  void setWindow(QQuickWindow* window);
  bool buttonsVisible() const { return m_visible; }

  // The pointer is at `position` (window coordinates), moving or dragging.
  void track(QPointF position);
  // The pointer left the window.
  void leave();

 Q_SIGNALS:
  void windowChanged();
  void buttonsVisibleChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setVisible(bool visible);

  QPointer<QQuickWindow> m_window;
  bool m_visible = true;
};
