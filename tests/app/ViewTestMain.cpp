// Test entry for the views: the real QML modules on the offscreen platform, drawn by the
// software renderer as on a machine without a graphics card.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>

#include "QmlModules.h"

int main(int argc, char** argv) {
  // Also when the test list is read at build time, where no display may exist.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  useNimbraStyle();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
