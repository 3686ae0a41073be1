// The symbols of the interface: each symbol name the views use, drawn from the icon set in
// resources/icons, in any colour and at any size.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Symbols {

// The resource path of a symbol's SVG; empty for a name the interface does not use.
QString file(const QString& name);
// Every symbol name that has a file.
QStringList names();

// The symbol drawn in `color`, `size` device pixels large (its square viewbox fitted inside),
// its lines as thick as a font's of `weight` (QFont::Weight; the icons are drawn at the regular
// weight, and lighter weights draw them so); a null image for an unknown name.
QImage render(const QString& name, const QColor& color, QSize size, int weight = QFont::Normal);

// Serves "image://symbol/<name>/<colour>[/<weight>]", e.g.
// "image://symbol/photo.stack/#ffffffff/700", at the size the Image asks for (its sourceSize).
class ImageProvider final : public QQuickImageProvider {
 public:
  ImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace Symbols
