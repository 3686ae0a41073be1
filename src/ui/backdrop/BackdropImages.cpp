/*
 * Serves the About window's soft photo. The provider follows Wallpapers on the main thread and
 * keeps the current blurred copy and its number in a Store guarded by a mutex. requestImage may
 * then run on any thread: it parses the id, takes the copy only when its number matches, and
 * softPhoto blurs it and scales it to the size asked.
 */
#include "BackdropImages.h"

#include <QPainter>

#include "BlurredCopy.h"
#include "Cover.h"
#include "ModelImages.h"
#include "Wallpapers.h"

namespace BackdropImages {

void Store::setWallpaperCopy(int id, Picture blurred) {
  const QMutexLocker lock(&m_mutex);
  m_wallpaperId = id;
  m_wallpaperCopy = std::move(blurred);
}

Picture Store::wallpaperCopy(int id) const {
  const QMutexLocker lock(&m_mutex);
  // A request for any other photo number gets nothing, so an Image asking after a photo that has
  // been replaced stays empty rather than showing another.
  return id == m_wallpaperId ? m_wallpaperCopy : nullptr;
}

QImage softPhoto(const JXLConverter::Bitmap& copy, double radius, QSize pixels) {
  if (pixels.isEmpty()) return {};
  auto soft = BlurredCopy::soften(copy, radius, pixels.width(), pixels.height());
  if (!soft) return {};
  const QImage blurred =
      ModelImages::wrap(std::make_shared<const JXLConverter::Bitmap>(std::move(*soft)));
  QImage photo(pixels, QImage::Format_ARGB32_Premultiplied);
  photo.fill(Qt::transparent);
  QPainter painter(&photo);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF area(QPointF(0, 0), QSizeF(pixels));
  const QRectF covered = Cover::rect(blurred.size(), area);
  const QPointF centre = area.center();
  // Enlarged by softEnlargement about the area's centre: on 400 × 300, a covering rect of 400 ×
  // 300 at the origin becomes 500 × 375 at (−50, −37.5).
  painter.drawImage(QRectF(centre + (covered.topLeft() - centre) * softEnlargement,
                           covered.size() * softEnlargement),
                    blurred);
  return photo;
}

Provider::Provider(Wallpapers* wallpapers) : QQuickImageProvider(QQuickImageProvider::Image) {
  if (!wallpapers) return;
  const auto follow = [this, wallpapers] {
    m_store.setWallpaperCopy(wallpapers->imageId(), wallpapers->blurredImage());
  };
  connect(wallpapers, &Wallpapers::imageChanged, this, follow);
  // Called once straight away, so the store already holds the photo on show when the provider is
  // made.
  follow();
}

QImage Provider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  const QStringList parts = id.split(QLatin1Char('/'));
  QImage image;
  // Only "soft/<n>/<radius>" with a valid requested size is served; anything else gives a null
  // image, and the size reported is its empty one.
  if (parts.size() == 3 && parts[0] == QLatin1String("soft") && requestedSize.isValid()) {
    if (const Picture copy = m_store.wallpaperCopy(parts[1].toInt())) {
      image = softPhoto(*copy, parts[2].toDouble(), requestedSize);
    }
  }
  if (size) *size = image.size();
  return image;
}

}  // namespace BackdropImages
