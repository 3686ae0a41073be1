/*
 * Maps the interface's symbol names to SVG files in the resources and renders them into images.
 * render() reads the file, recolours it by text substitution, and thickens its lines for weights
 * above regular by adding a stroke to the svg tag. It then paints the result centred into a
 * transparent image. ImageProvider splits a QML image id into name, colour and weight and calls
 * render() at the size the Image asks for.
 */
#include "Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace Symbols {

namespace {

// Names follow the symbols the design calls for; files are Phosphor's (regular weight, "-fill"
// for the filled ones).
const QHash<QString, QString>& table() {
  // Built once on first use and shared by file() and names().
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
  // An unknown name gives an empty path, which render() treats as a miss.
  if (found == table().cend()) return {};
  return QStringLiteral(":/symbols/%1.svg").arg(*found);
}

// QHash keys come in no fixed order.
QStringList names() { return table().keys(); }

QImage render(const QString& name, const QColor& color, QSize size, int weight) {
  const QString path = file(name);
  // The result is a null image for an unknown name, an empty size, an unreadable file or an SVG
  // the renderer rejects.
  if (path.isEmpty() || size.isEmpty()) return {};
  QFile svg(path);
  if (!svg.open(QIODevice::ReadOnly)) return {};
  // The icons paint with "currentColor"; naming the colour is enough to recolour them, and
  // the renderer then draws crisp edges at exactly the asked size.
  QByteArray source = svg.readAll();
  // HexRgb drops the alpha, which is applied below through the painter's opacity instead.
  source.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
  // The icons' lines are 16 units of their 256 wide at the regular weight and 24 at the bold:
  // a heavier weight outlines every shape in its own colour by the difference.
  const qreal extra = std::clamp(weight - int(QFont::Normal), 0, 500) / 300.0 * 8;
  // Example: bold (700) is 300 above normal and gives 8, a stroke centred on the outline that adds
  // 4 on each side, so 16 becomes 24; black (900) gives about 13.3; normal and lighter give 0.
  if (extra > 0) {
    // The stroke attributes go on the svg element, so the shapes inside inherit them.
    source.replace("<svg ",
                   QStringLiteral(R"(<svg stroke="%1" stroke-width="%2" stroke-linejoin="round" )")
                       .arg(color.name(QColor::HexRgb))
                       .arg(extra)
                       .toLatin1());
  }
  QSvgRenderer renderer(source);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The colour's alpha fades the whole symbol, added strokes included.
  painter.setOpacity(color.alphaF());
  // The square viewbox is fitted into the largest centred square: 64 × 32 draws a 32-pixel square
  // starting at x 16.
  const int side = std::min(size.width(), size.height());
  renderer.render(&painter,
                  QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
  return image;
}

QImage ImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  // "<name>/<colour>/<weight>"; the colour may be missing (white), and the weight (regular).
  const QStringList parts = id.split(QLatin1Char('/'));
  // Example: "photo/#ff0000" has no weight part, so toInt fails and the weight is regular; an
  // unparsable colour falls back to white.
  const QString name = parts.value(0);
  const QColor color = parts.size() > 1 ? QColor(parts.at(1)) : QColor(Qt::white);
  bool numeric = false;
  const int weight = parts.value(2).toInt(&numeric);
  // An Image that gives only one side of its sourceSize gets a square.
  QSize pixels = requestedSize;
  // Example: a request of 0 × 24 becomes 24 × 24, and one with neither side given becomes 64 × 64.
  if (pixels.width() <= 0) pixels.setWidth(pixels.height());
  if (pixels.height() <= 0) pixels.setHeight(pixels.width());
  if (pixels.isEmpty()) pixels = QSize(64, 64);
  QImage image = render(name, color.isValid() ? color : QColor(Qt::white), pixels,
                        numeric ? weight : int(QFont::Normal));
  // Reports the real size, which is empty when render() failed.
  if (size) *size = image.size();
  return image;
}

}  // namespace Symbols
