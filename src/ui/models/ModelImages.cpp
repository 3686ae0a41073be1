#include "ModelImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace ModelImages {

QImage wrap(std::shared_ptr<const JXLConverter::Bitmap> bitmap) {
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return {};
  auto* owner = new std::shared_ptr<const JXLConverter::Bitmap>(std::move(bitmap));
  const JXLConverter::Bitmap& pixels = **owner;
  return QImage(
      pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888,
      [](void* info) { delete static_cast<std::shared_ptr<const JXLConverter::Bitmap>*>(info); },
      owner);
}

QImage roundedSquare(const QImage& image, int side, qreal radius) {
  if (image.isNull() || side <= 0) return {};
  const int shorter = std::min(image.width(), image.height());
  const QImage square = image
                            .copy((image.width() - shorter) / 2, (image.height() - shorter) / 2,
                                  shorter, shorter)
                            .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage rounded(side, side, QImage::Format_ARGB32_Premultiplied);
  rounded.fill(Qt::transparent);
  QPainter painter(&rounded);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0, 0, side, side), side * radius, side * radius);
  painter.setClipPath(frame);
  painter.drawImage(0, 0, square);
  return rounded;
}

QImage Provider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  QImage image;
  // The model is used on its own thread only; an asynchronous request gets nothing.
  if (m_model && QThread::currentThread() == m_model->thread()) {
    const QString kind = id.section('/', 0, 0);
    if (kind == QLatin1String("thumbnail")) {
      // The list's frames are 40 points with 11-point corners.
      const QImage preview = wrap(m_model->thumbnail(QUuid::fromString(id.section('/', 1, 1))));
      const int side = requestedSize.width() > 0 ? requestedSize.width() : 80;
      image = roundedSquare(preview, side, 11.0 / 40.0);
    } else if (kind == QLatin1String("backdrop")) {
      image = wrap(m_model->backdropImage());
    }
  }
  if (size) *size = image.size();
  return image;
}

}  // namespace ModelImages
