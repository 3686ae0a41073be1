#include "AppInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

namespace {

QIcon applicationIcon() {
  const QIcon own = QGuiApplication::windowIcon();
  return own.isNull() ? QIcon::fromTheme(QStringLiteral(NIMBRA_APP_ID)) : own;
}

}  // namespace

QString AppInfo::version() { return QStringLiteral(NIMBRA_VERSION); }

QString AppInfo::buildNumber() { return QStringLiteral(NIMBRA_BUILD_NUMBER); }

AppInfo::JpegEncoder AppInfo::jpegEncoder() {
  return QLatin1String(NIMBRA_JPEG_ENCODER) == QLatin1String("jpegli") ? JpegEncoder::jpegli
                                                                       : JpegEncoder::libjpegTurbo;
}

QString AppInfo::versionLine() const {
  //: %1 is the version and, in parentheses, the build number, as in 1.4 (27)
  return tr("Versão %1").arg(QStringLiteral("%1 (%2)").arg(version(), buildNumber()));
}

QUrl AppInfo::website() const { return QUrl(QStringLiteral(NIMBRA_WEBSITE)); }

QString AppInfo::madeWith() const {
  if (jpegEncoder() == JpegEncoder::jpegli) return tr("Feito com libjxl e jpegli, de código aberto.");
  return tr("Feito com libjxl e libjpeg-turbo, de código aberto.");
}

QString AppInfo::makerNotice() const { return tr("© 2026 Os autores do Nimbra"); }

bool AppInfo::hasIcon() const { return !applicationIcon().isNull(); }

QImage AppIconProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize) {
  const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(256, 256);
  const QImage image = applicationIcon().pixmap(wanted).toImage();
  if (size) *size = image.size();
  return image;
}
