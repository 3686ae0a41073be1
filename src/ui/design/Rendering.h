// What the renderer of the windows can do, for the views to choose their effects.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QGuiApplication>
#include <QObject>
#include <QQuickWindow>
#include <QScreen>

class Rendering : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Shader effects (blurred shadows) need a graphics card's renderer; the software renderer
  // draws without them.
  Q_PROPERTY(bool shadersAvailable READ shadersAvailable CONSTANT)

 public:
  using QObject::QObject;
  static bool shadersAvailable() {
    // The software renderer is a scene graph back end of its own, chosen by the application or
    // by Qt's QT_QUICK_BACKEND; graphicsApi() keeps naming the hardware interface meanwhile.
    const QString chosen = QQuickWindow::sceneGraphBackend();
    const QString backend = chosen.isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND") : chosen;
    return backend != QLatin1String("software");
  }

  // The point size of a font `pixels` device-independent pixels high, for the sizes that fall
  // between whole pixels (a font's pixel size is a whole number). Fonts turn points into pixels
  // at the primary screen's logical resolution, rounded, as here.
  Q_INVOKABLE static qreal pointSize(qreal pixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    return pixels * 72 / dpi;
  }
};
