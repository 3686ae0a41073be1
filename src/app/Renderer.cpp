#include "Renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThreadPool>

#include "SteadyAnimationDriver.h"

namespace Renderer {

namespace {

// OpenGL through Mesa's rasterisers runs on the processor: every frame redraws the whole
// window there.
bool hasGraphicsCard() {
  if (QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
    return false;
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) return false;
  const QByteArray renderer(
      reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
  context.doneCurrent();
  return !renderer.contains("llvmpipe") && !renderer.contains("softpipe") &&
         !renderer.contains("swrast") && !renderer.isEmpty();
}

}  // namespace

void choose() {
  const bool software = qEnvironmentVariableIsSet("QT_QUICK_BACKEND")
                            ? qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")
                            : !hasGraphicsCard();
  if (!software) return;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // Thirty animation steps a second (see SteadyAnimationDriver), for the whole application.
  auto* driver = new SteadyAnimationDriver(33, QCoreApplication::instance());
  driver->install();
  // Qt's raster engine hands every fill taller than about a hundred lines to the threads of the
  // global pool, one piece each, and waits for them. A frame paints a handful of layers, so on
  // a processor busy with conversions it wakes those threads many times a frame, which costs
  // more than the pieces they paint. One helper wakes once per fill.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
}

}  // namespace Renderer
