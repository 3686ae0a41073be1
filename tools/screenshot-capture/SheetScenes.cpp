// The main window's sheets: the report of a session with every group (a full disk among its
// failures), opened as a new report opens, folded, and with failures only; the comparison fitted at
// 50 %, at 100 % and unable to open its photos.
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "Converter.h"
#include "NimbraApp.h"
#include "Paths.h"
#include "Studio.h"

namespace screenshots {

namespace {

// One report row: a fresh id, the path as its url, visual quality, and an output folder named
// Resized beside the photo, e.g. "/card/a.jpg" gives "/card/Resized".
ImageItem reported(const QString& path, ItemStatus status) {
  ImageItem item;
  item.id = QUuid::createUuid();
  item.url = path;
  item.status = std::move(status);
  item.mode = JXLConverter::QualityMode::visual;
  item.outputFolder = QFileInfo(path).path() + QStringLiteral("/Resized");
  return item;
}

// A session as a camera's card gives it: most photos smaller, a few kept, two that failed.
SessionReport cardSession(const QString& folder, bool withResults) {
  QList<ImageItem> items;
  if (withResults) {
    for (int i = 0; i < 12; ++i) {
      const QString name = QStringLiteral("IMG_%1").arg(2040 + i);
      // Sizes vary with i without randomness. For i = 0, before is 3,400,000 and after is 28 % of
      // it, 952,000. For i = 5, 3,085,000 mod 2,900,000 is 185,000, so before is 3,585,000. The
      // share is 28 + 35 mod 19 = 44 %, so after is 1,577,400. Before stays between 3.4 and 6.3
      // million, and after between 28 % and 46 % of it.
      const qint64 before = 3'400'000 + (i * 617'000) % 2'900'000;
      const qint64 after = before * (28 + (i * 7) % 19) / 100;
      items.append(reported(folder + '/' + name + QStringLiteral(".jpg"),
                            ItemStatus::done({toFsPath(folder + QStringLiteral("/Resized/") + name +
                                                       QStringLiteral(".jxl")),
                                              before, after})));
    }
    // Two photos skipped as already optimized, only when results are included.
    items.append(
        reported(folder + QStringLiteral("/Captura de ecrã 2024-05-17 às 10.31.22.png"),
                 ItemStatus::skipped(QStringLiteral("Já está otimizada — mantida a original"))));
    items.append(
        reported(folder + QStringLiteral("/logótipo.png"),
                 ItemStatus::skipped(QStringLiteral("Já está otimizada — mantida a original"))));
  }
  // The three failures are always added, so the report without results holds failures only.
  items.append(reported(folder + QStringLiteral("/IMG_2057.heic"),
                        ItemStatus::failed(QStringLiteral("Não foi possível ler a imagem"))));
  // The full disk's message is the converter's own description of ENOSPC on the card's Resized
  // folder, given with a second, raw text.
  items.append(
      reported(folder + QStringLiteral("/IMG_2058.jpg"),
               ItemStatus::failed(
                   QString::fromStdString(JXLConverter::describe(
                       JXLConverter::SystemError::fromErrno(ENOSPC, "/media/cartao/Resized"))),
                   QStringLiteral("Error: No space left on deviceCould not write jxl file."))));
  items.append(reported(
      folder + QStringLiteral("/Panorâmica da Serra da Estrela ao fim da tarde, versão final.tif"),
      ItemStatus::failed(QStringLiteral(
          "JPEG XL encoder: unsupported input format: 16-bit TIFF with 4 channels"))));
  return SessionReport(QUuid::createUuid(), items);
}

void shootReport(Studio& studio) {
  AppModel model(studio.environment());
  NimbraApp nimbra(studio.models(model));
  QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
  waitUntil([&] { return window->isExposed(); }, 5000);
  // Looked up anew at each call, since the sheet only exists once a report value is set.
  auto sheet = [&] { return window->findChild<QQuickWindow*>(QStringLiteral("reportSheet")); };

  // As the end of a session opens it: the smaller and the failed photos unfolded.
  nimbra.windowState().setExpandedSections(
      {QStringLiteral("Mais pequenas"), QStringLiteral("Com erro")});
  // Setting the report value opens the sheet; waits up to 5 s for it to be exposed.
  nimbra.windowState().setReportValue(QVariant::fromValue(cardSession(studio.photos(), true)));
  waitUntil([&] { return sheet() && sheet()->isExposed(); }, 5000);
  studio.shoot(sheet(), QStringLiteral("report-new"));

  // With no section expanded, the same sheet is shot again folded.
  nimbra.windowState().setExpandedSections({});
  studio.shoot(sheet(), QStringLiteral("report-folded"));

  nimbra.windowState().setExpandedSections(
      {QStringLiteral("Já otimizadas"), QStringLiteral("Com erro")});
  // The failures-only report replaces the first in the same sheet.
  nimbra.windowState().setReportValue(QVariant::fromValue(cardSession(studio.photos(), false)));
  studio.shoot(sheet(), QStringLiteral("report-failures-only"));
  model.sessionEnd().clearReport();
}

void shootComparison(Studio& studio) {
  const QString photo = studio.photos() + QStringLiteral("/IMG_2040.jpg");
  // Converts a real photo into home/Resized with two threads. If that fails, every comparison shot
  // is skipped, with a message on standard error.
  const auto converted = JXLConverter::convert(
      toFsPath(photo), toFsPath(studio.home() + QStringLiteral("/Resized")), {.threads = 2});
  if (!converted) {
    std::fprintf(stderr, "could not convert %s\n", qPrintable(photo));
    return;
  }
  ImageItem item;
  item.id = QUuid::createUuid();
  item.url = photo;
  item.status = ItemStatus::done(converted.value());

  AppModel model(studio.environment());
  NimbraApp nimbra(studio.models(model));
  QQuickWindow* window = nimbra.openWindow(NimbraApp::mainWindow);
  waitUntil([&] { return window->isExposed(); }, 5000);
  auto sheet = [&] { return window->findChild<QQuickWindow*>(QStringLiteral("compareSheet")); };
  auto comparison = [&] { return nimbra.windowState().compare(); };

  nimbra.windowState().openCompare(item);
  waitUntil(
      [&] {
        // Waits up to 30 s for the comparison to exist and stop loading, and for its sheet to be
        // exposed.
        return comparison() && !comparison()->property("loading").toBool() && sheet()->isExposed();
      },
      30000);
  studio.shoot(sheet(), QStringLiteral("compare-fitted"));
  // The divider at 62 % of the width, then the photos at actual size.
  comparison()->setProperty("split", 0.62);
  comparison()->setProperty("actualSize", true);
  // Scrolled to where the divider stands.
  if (QObject* scroller = find(sheet(), "actualSizeScroller")) {
    // A short pause before the scroller's sizes are read.
    pause(100);
    // Centres the divider and the middle of the photo. With contentWidth 4000 and width 1000, the
    // divider is at 2480 and contentX is 1980. With contentHeight 3000 and height 800, contentY is
    // 1100.
    const qreal divider = scroller->property("contentWidth").toReal() * 0.62;
    scroller->setProperty("contentX", divider - scroller->property("width").toReal() / 2);
    scroller->setProperty(
        "contentY",
        (scroller->property("contentHeight").toReal() - scroller->property("height").toReal()) / 2);
  }
  studio.shoot(sheet(), QStringLiteral("compare-actual-size"));
  // Closes the comparison before it is reopened for the failure shot.
  nimbra.windowState().setCompare(nullptr);

  // The result is gone: the comparison cannot open.
  QFile::rename(fromFsPath(converted.value().output),
                fromFsPath(converted.value().output) + ".moved");
  nimbra.windowState().openCompare(item);
  waitUntil(
      [&] {
        return comparison() && !comparison()->property("loading").toBool() && sheet()->isExposed();
      },
      30000);
  studio.shoot(sheet(), QStringLiteral("compare-failed"));
  nimbra.windowState().setCompare(nullptr);
}

}  // namespace

void shootSheets(Studio& studio) {
  // The report scenes come first; the comparison's conversion can end early and skip only its own
  // shots.
  shootReport(studio);
  shootComparison(studio);
}

}  // namespace screenshots
