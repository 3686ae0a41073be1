// Shows Nimbra's windows in the states a person meets them and saves a PNG of each, for
// looking at them beside their design. Run through tools/screenshots, which gives it a
// virtual display.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "QmlModules.h"
#include "Renderer.h"
#include "Studio.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimbra-screenshots OUT_DIR\n");
    return 2;
  }
  screenshots::Studio studio(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
  Renderer::choose();
  useNimbraStyle();

  screenshots::shootMainWindow(studio);
  screenshots::shootSheets(studio);
  screenshots::shootBackdrop(studio);
  screenshots::shootSettingsAndEnglish(studio);
  return studio.failed() ? 1 : 0;
}
