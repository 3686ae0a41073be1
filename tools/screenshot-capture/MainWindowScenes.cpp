// The main window: empty, dragged over, converting, finished with a row's context menu and with
// its options and destination menu open, the drop overlay over a full list, and the
// missing-encoder banner.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <functional>

#include "FileChooser.h"
#include "NimbraApp.h"
#include "Studio.h"

namespace screenshots {

namespace {

// A right click on the list's second row, as a person asks for its context menu.
void rightClickSecondRow(QQuickWindow* window) {
  QQuickItem* row = nullptr;
  // Walks the whole item tree depth first without stopping early, so the last itemRow with index 1
  // in that order is the one clicked; with none, nothing is sent.
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (item->objectName() == QLatin1String("itemRow") && item->property("index").toInt() == 1)
      row = item;
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(window->contentItem());
  if (!row) return;
  // The row's centre in scene coordinates: a 400×40 row gives its local point (200, 20) mapped
  // into the window. The same point, mapped to the screen, is the event's global position.
  const QPointF at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
  // The press carries the right button in both the button and the held buttons. The release that
  // follows holds none, which is the pair a real right click delivers; both are sent
  // synchronously.
  QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

}  // namespace

void shootMainWindow(Studio& studio) {
  {
    AppModel model(studio.environment());
    NimbraApp nimbra(studio.models(model));
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    waitUntil([&] { return window->isExposed(); }, 5000);
    studio.shoot(window, QStringLiteral("main-empty"));

    // The chooser scene is only shot when the chooser window has actually opened.
    model.chooseFiles();
    if (QQuickWindow* panel = nimbra.window(NimbraApp::chooserWindow)) {
      studio.chooser().goTo(studio.photos());
      pause(500);
      studio.chooser().select(1);
      studio.chooser().select(3, false, /*extend=*/true);
      studio.shoot(panel, QStringLiteral("chooser"));
      studio.chooser().cancel();
    }

    nimbra.windowState().setDropTargeted(true);
    studio.shoot(window, QStringLiteral("main-empty-drag"));
    nimbra.windowState().setDropTargeted(false);

    model.addPaths({studio.photos()});
    // Shot mid-session, once at least three photos have ended, with up to two minutes allowed.
    waitUntil([&] { return model.finishedCount() >= 3; }, 120000);
    studio.shoot(window, QStringLiteral("main-converting"));

    // Waits up to five minutes for the session's report, then clears it so the finished list is
    // shot without it.
    waitUntil([&] { return model.sessionEnd().report().has_value(); }, 300000);
    model.sessionEnd().clearReport();
    pause(2500);  // the saving sweeps to its value
    rightClickSecondRow(window);
    studio.shoot(window, QStringLiteral("main-row-menu"));
    // The row menu is closed before the options are shown, so it does not appear in the next shot.
    if (QObject* menu = find(window, "rowMenu")) QMetaObject::invokeMethod(menu, "close");
    nimbra.windowState().setShowOptions(true);
    pause(400);
    click(window, "destinationMenuButton");
    studio.shoot(window, QStringLiteral("main-finished-options"));
    if (QObject* menu = find(window, "destinationMenu")) QMetaObject::invokeMethod(menu, "close");

    nimbra.windowState().setDropTargeted(true);
    studio.shoot(window, QStringLiteral("main-drop-overlay"));
    nimbra.windowState().setDropTargeted(false);
  }
  {
    // A second model and window over studio.environment(false), for the missing-encoder banner
    // shot.
    AppModel model(studio.environment(false));
    NimbraApp nimbra(studio.models(model));
    QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
    waitUntil([&] { return window->isExposed(); }, 5000);
    studio.shoot(window, QStringLiteral("main-encoder-missing"));
  }
}

}  // namespace screenshots
