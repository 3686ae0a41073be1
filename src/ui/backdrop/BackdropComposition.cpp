/*
 * Builds the whole backdrop in one QImage. The photo is cropped and scaled to cover the pixel
 * area, and a vertical gradient darkens its lower half. The trailing band is then drawn on its own
 * from the blurred copy, blackened, masked to its fade and laid over the result. Ramp and solid
 * widths come in points and become pixels through ratio.
 */
#include "BackdropComposition.h"

#include <QPainter>
#include <cmath>

namespace BackdropComposition {

namespace {

// The part of `photo` that covers an area of `pixels`, scaled to exactly that size.
QImage cover(const QImage& photo, QSize pixels) {
  // Dividing the area's origin and size by the scale maps the window back onto photo pixels. A
  // 4000 × 3000 photo covering 800 × 800 is placed about 1066.7 wide at x ≈ −133.3, with a scale
  // of about 0.267, so photo columns 500 to 3500 are seen.
  const QRectF placed = Cover::rect(photo.size(), QRectF(QPointF(), QSizeF(pixels)));
  const qreal scale = placed.width() / photo.width();
  const QRectF seen(-placed.x() / scale, -placed.y() / scale, pixels.width() / scale,
                    pixels.height() / scale);
  // Widened to whole pixels and clipped to the photo, so the copy never reaches outside it.
  const QRect part = seen.toAlignedRect() & photo.rect();
  // Cropping first means the smooth scaling works only on the part that shows; RGB32 makes the
  // result opaque.
  return photo.copy(part)
      .convertToFormat(QImage::Format_RGB32)
      .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage compose(const QImage& photo, const QImage& blurred, QSize pixels, qreal ratio,
               const Cover::Shading& shading) {
  if (photo.isNull() || pixels.isEmpty() || ratio <= 0) return {};
  QImage backdrop = cover(photo, pixels);
  const int width = pixels.width();
  const int height = pixels.height();

  QPainter painter(&backdrop);
  QLinearGradient bottom(0, height / 2.0, 0, height);
  bottom.setColorAt(0, Qt::transparent);
  bottom.setColorAt(1, QColor::fromRgbF(0, 0, 0, shading.bottom));
  painter.fillRect(backdrop.rect(), bottom);

  // The ramp is at least one point wide. At ratio 2, with a 40-point ramp and 10 solid points, the
  // band starts 100 pixels before the trailing edge.
  const qreal ramp = std::max(shading.ramp, 1.0) * ratio;
  const qreal solid = shading.solid * ratio;
  const QRect area =
      QRectF(std::max(0.0, width - ramp - solid), 0, width, height).toAlignedRect() &
      backdrop.rect();
  if (shading.band > 0 && !area.isEmpty()) {
    // The band on its own, then laid over the darkened photo.
    const QImage& soft = blurred.isNull() ? photo : blurred;
    QImage band(area.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter bandPainter(&band);
    // Shifted so the blurred copy lands exactly where the full-area photo lies, drawing only the
    // band's share of it.
    bandPainter.translate(-area.topLeft());
    bandPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    bandPainter.drawImage(Cover::rect(soft.size(), QRectF(QPointF(), QSizeF(pixels))), soft);
    bandPainter.fillRect(area, QColor::fromRgbF(0, 0, 0, shading.band));
    // DestinationIn keeps the band only as far as the mask is opaque, so it fades toward the photo
    // beneath.
    bandPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    bandPainter.fillRect(area, Cover::bandMask(width, ramp, solid));
    bandPainter.end();
    painter.drawImage(area.topLeft(), band);
  }
  return backdrop;
}

}  // namespace BackdropComposition
