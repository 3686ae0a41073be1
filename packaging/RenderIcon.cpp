// Renders the application's SVG icon as the PNG sizes desktops look for:
// render-icon ICON.svg OUT_DIR SIZE... writes OUT_DIR/<size>x<size>/<name>.png.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  // The offscreen platform lets the icon render with no display attached. It has to be set before
  // QGuiApplication is constructed, because the platform is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: render-icon ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) return 1;
  const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
  // Every argument from the third on is a size. Each size gets its own "<size>x<size>" folder, and
  // the SVG is scaled to fill the whole square.
  for (int i = 3; i < argc; ++i) {
    const int size = QByteArray(argv[i]).toInt();
    const QString folder = QStringLiteral("%1/%2x%2").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    QDir().mkpath(folder);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so the parts of the square the icon leaves unpainted
    // stay see-through in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // The painter is ended before saving, so all drawing is finished in the image first.
    painter.end();
    if (!image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) return 1;
  }
  return 0;
}
