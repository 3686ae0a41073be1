/*
 * Answers the About window from values fixed at build time: version, build number, web site and
 * JPEG encoder name come from compile definitions, and the icon is drawn from one SVG resource.
 * iconImage renders that SVG into a transparent square, icon() gathers such renderings at the
 * sizes desktops use, and AppIconProvider hands QML the same drawing at the size it asks for.
 */
#include "AppInfo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const QString iconFile = QStringLiteral(":/nimbra/" NIMBRA_APP_ID ".svg");

}  // namespace

QString AppInfo::version() { return QStringLiteral(NIMBRA_VERSION); }

QString AppInfo::buildNumber() { return QStringLiteral(NIMBRA_BUILD_NUMBER); }

AppInfo::JpegEncoder AppInfo::jpegEncoder() {
  // Any encoder name other than "jpegli" counts as libjpeg-turbo.
  return QLatin1String(NIMBRA_JPEG_ENCODER) == QLatin1String("jpegli") ? JpegEncoder::jpegli
                                                                       : JpegEncoder::libjpegTurbo;
}

QString AppInfo::versionLine() const {
  //: %1 is the version and, in parentheses, the build number, as in 1.4 (27)
  return tr("Versão %1").arg(QStringLiteral("%1 (%2)").arg(version(), buildNumber()));
}

QUrl AppInfo::website() const { return QUrl(QStringLiteral(NIMBRA_WEBSITE)); }

QString AppInfo::madeWith() const {
  if (jpegEncoder() == JpegEncoder::jpegli)
    return tr("Feito com libjxl e jpegli, de código aberto.");
  return tr("Feito com libjxl e libjpeg-turbo, de código aberto.");
}

QString AppInfo::makerNotice() const { return tr("© 2026 Os autores do Nimbra"); }

QImage AppInfo::iconImage(int side) {
  QSvgRenderer svg(iconFile);
  // A resource that does not parse, or a side of zero or less, gives a null image, which icon()
  // skips and the provider returns as it is.
  if (!svg.isValid() || side <= 0) return {};
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  return image;
}

QIcon AppInfo::icon() {
  QIcon icon;
  // A size whose drawing comes back null is left out of the icon.
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QImage image = iconImage(side);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

// The same test iconImage makes, without drawing anything.
bool AppInfo::hasIcon() const { return QSvgRenderer(iconFile).isValid(); }

QImage AppIconProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize) {
  // The larger side of the request, so 32 × 16 gets a 32-pixel square; with no size asked, 256.
  // The size reported is the image's own, empty for a null one.
  const int side =
      requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 256;
  const QImage image = AppInfo::iconImage(side);
  if (size) *size = image.size();
  return image;
}
