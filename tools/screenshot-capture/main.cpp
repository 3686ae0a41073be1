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
  // --hidpi: only the main window and its sheets, saved as NAME@2x.png; run with
  // QT_SCALE_FACTOR=2 to see them at a device pixel ratio of 2.
  const bool hidpi = argc == 3 && QByteArray(argv[2]) == "--hidpi";
  if (argc != 2 && !hidpi) {
    std::fprintf(stderr, "usage: nimbra-screenshots OUT_DIR [--hidpi]\n");
    return 2;
  }
  screenshots::Studio studio(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(),
                             hidpi ? QStringLiteral("@2x") : QString());
  Renderer::choose();
  useNimbraStyle();

  if (hidpi) {
    screenshots::shootMainWindow(studio);
    screenshots::shootSheets(studio);
    return studio.failed() ? 1 : 0;
  }
  screenshots::shootMainWindow(studio);
  screenshots::shootSheets(studio);
  screenshots::shootBackdrop(studio);
  screenshots::shootSettingsAndEnglish(studio);
  return studio.failed() ? 1 : 0;
}
