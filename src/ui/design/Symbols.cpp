#include "Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Symbols {

namespace {

// Names follow the symbols the design calls for; files are Phosphor's (regular weight, "-fill"
// for the filled ones).
const QHash<QString, QString>& table() {
  static const QHash<QString, QString> files{
      {QStringLiteral("arrow.clockwise"), QStringLiteral("arrow-clockwise")},
      {QStringLiteral("arrow.down"), QStringLiteral("arrow-down")},
      {QStringLiteral("arrow.down.circle"), QStringLiteral("arrow-circle-down")},
      {QStringLiteral("arrow.down.right.and.arrow.up.left"), QStringLiteral("arrows-in-simple")},
      {QStringLiteral("arrow.left.and.right"), QStringLiteral("arrows-horizontal")},
      {QStringLiteral("arrow.up"), QStringLiteral("arrow-up")},
      {QStringLiteral("arrow.up.forward.square"), QStringLiteral("arrow-square-out")},
      {QStringLiteral("bookmark"), QStringLiteral("bookmark-simple")},
      {QStringLiteral("camera"), QStringLiteral("camera")},
      {QStringLiteral("checkmark"), QStringLiteral("check")},
      {QStringLiteral("circle.notch"), QStringLiteral("circle-notch")},
      {QStringLiteral("chevron.down"), QStringLiteral("caret-down")},
      {QStringLiteral("chevron.up"), QStringLiteral("caret-up")},
      {QStringLiteral("chevron.up.chevron.down"), QStringLiteral("caret-up-down")},
      {QStringLiteral("clock"), QStringLiteral("clock")},
      {QStringLiteral("desktopcomputer"), QStringLiteral("desktop")},
      {QStringLiteral("doc.on.doc"), QStringLiteral("copy")},
      {QStringLiteral("doc.plaintext"), QStringLiteral("file-text")},
      {QStringLiteral("doc.text"), QStringLiteral("article")},
      {QStringLiteral("equal.circle"), QStringLiteral("equals-circle")},
      {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning")},
      {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning-fill")},
      {QStringLiteral("externaldrive"), QStringLiteral("hard-drive")},
      {QStringLiteral("folder"), QStringLiteral("folder")},
      {QStringLiteral("folder.fill"), QStringLiteral("folder-fill")},
      {QStringLiteral("gearshape"), QStringLiteral("gear")},
      {QStringLiteral("globe"), QStringLiteral("globe")},
      {QStringLiteral("house"), QStringLiteral("house")},
      {QStringLiteral("info.circle"), QStringLiteral("info")},
      {QStringLiteral("leaf.fill"), QStringLiteral("leaf-fill")},
      {QStringLiteral("line.3.horizontal"), QStringLiteral("list")},
      {QStringLiteral("minus"), QStringLiteral("minus")},
      {QStringLiteral("network"), QStringLiteral("network")},
      {QStringLiteral("paintpalette"), QStringLiteral("palette")},
      {QStringLiteral("pause.fill"), QStringLiteral("pause-fill")},
      {QStringLiteral("pencil"), QStringLiteral("pencil-simple")},
      {QStringLiteral("photo"), QStringLiteral("image")},
      {QStringLiteral("photo.fill"), QStringLiteral("image-fill")},
      {QStringLiteral("photo.on.rectangle"), QStringLiteral("image-square")},
      {QStringLiteral("photo.stack"), QStringLiteral("images")},
      {QStringLiteral("play.fill"), QStringLiteral("play-fill")},
      {QStringLiteral("plus"), QStringLiteral("plus")},
      {QStringLiteral("plus.circle.fill"), QStringLiteral("plus-circle-fill")},
      {QStringLiteral("slider.horizontal.3"), QStringLiteral("sliders-horizontal")},
      {QStringLiteral("stop.circle"), QStringLiteral("stop-circle")},
      {QStringLiteral("stop.fill"), QStringLiteral("stop-fill")},
      {QStringLiteral("translate"), QStringLiteral("translate")},
      {QStringLiteral("window.maximize"), QStringLiteral("corners-out")},
      {QStringLiteral("xmark"), QStringLiteral("x")},
  };
  return files;
}

}  // namespace

QString file(const QString& name) {
  const auto found = table().constFind(name);
  if (found == table().cend()) return {};
  return QStringLiteral(":/symbols/%1.svg").arg(*found);
}

QStringList names() { return table().keys(); }

QImage render(const QString& name, const QColor& color, QSize size) {
  const QString path = file(name);
  if (path.isEmpty() || size.isEmpty()) return {};
  QFile svg(path);
  if (!svg.open(QIODevice::ReadOnly)) return {};
  // The icons paint with "currentColor"; naming the colour is enough to recolour them, and
  // the renderer then draws crisp edges at exactly the asked size.
  QByteArray source = svg.readAll();
  source.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
  QSvgRenderer renderer(source);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(color.alphaF());
  const int side = std::min(size.width(), size.height());
  renderer.render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0,
                                   side, side));
  return image;
}

QImage ImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  // "<name>/<colour>"; the colour may be missing (white).
  const qsizetype slash = id.indexOf('/');
  const QString name = slash < 0 ? id : id.left(slash);
  const QColor color = slash < 0 ? QColor(Qt::white) : QColor(id.mid(slash + 1));
  // An Image that gives only one side of its sourceSize gets a square.
  QSize pixels = requestedSize;
  if (pixels.width() <= 0) pixels.setWidth(pixels.height());
  if (pixels.height() <= 0) pixels.setHeight(pixels.width());
  if (pixels.isEmpty()) pixels = QSize(64, 64);
  QImage image = render(name, color.isValid() ? color : QColor(Qt::white), pixels);
  if (size) *size = image.size();
  return image;
}

}  // namespace Symbols
