/*
 * Each backdrop registers under the window it is placed in, so glass can find it with of() and
 * hear of changes through GlassRegistry. A new image, size or shading is composed into a small
 * darkened picture. The look's fade then weighs it against the previous one in layers(), and
 * paint() cuts a layer to a shape.
 */
#include "GlassBackdrop.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

#include "Cover.h"

namespace {

QHash<const QQuickWindow*, GlassBackdrop*>& registry() {
  static QHash<const QQuickWindow*, GlassBackdrop*> backdrops;
  return backdrops;
}

}  // namespace

GlassRegistry& GlassRegistry::instance() {
  static GlassRegistry registry;
  return registry;
}

GlassBackdrop::GlassBackdrop(QQuickItem* parent) : QQuickItem(parent) {}

GlassBackdrop::~GlassBackdrop() { enter(nullptr); }

GlassBackdrop* GlassBackdrop::of(const QQuickWindow* window) {
  return window ? registry().value(window) : nullptr;
}

void GlassBackdrop::enter(QQuickWindow* window) {
  if (window == m_window) return;
  // Removes the entry only while it still points here, leaving a backdrop that took the window
  // over in place.
  if (m_window && registry().value(m_window) == this) registry().remove(m_window);
  m_window = window;
  if (window) registry().insert(window, this);
  emit GlassRegistry::instance().changed();
}

void GlassBackdrop::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) enter(value.window);
}

void GlassBackdrop::setImage(const QImage& image) {
  // A picture with the same cache key is the one already shown.
  if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull()) return;
  m_image = image;
  // The picture on show fades out as the new one fades in; one caught mid-fade is dropped.
  m_previous = fade() < 1 ? m_current : QImage();
  compose();
  emit imageChanged();
}

void GlassBackdrop::setLook(BackdropLook* look) {
  if (look == m_look) return;
  if (m_look) disconnect(m_look, nullptr, this, nullptr);
  m_look = look;
  if (look) {
    connect(look, &BackdropLook::shadingChanged, this, &GlassBackdrop::compose);
    connect(look, &BackdropLook::faded, this, &GlassBackdrop::faded);
  }
  compose();
  emit lookChanged();
}

void GlassBackdrop::faded() {
  // Once the fade reaches 1 the old picture is let go; changed() fires at every step, so glass
  // repaints with the new opacities.
  if (fade() >= 1) m_previous = QImage();
  emit changed();
}

void GlassBackdrop::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    // A fade in progress is not worth composing twice at the new size.
    m_previous = QImage();
    compose();
  }
}

void GlassBackdrop::compose() {
  // One pixel per three points, rounded up: a 1000 × 700-point item gives 334 × 234 pixels.
  const QSize size(int(std::ceil(width() / pointsPerPixel)),
                   int(std::ceil(height() / pointsPerPixel)));
  if (m_image.isNull() || size.isEmpty()) {
    m_current = QImage();
    emit changed();
    return;
  }
  // With no look, all four shading values are 0 and nothing is darkened.
  const Cover::Shading shading = m_look ? m_look->shading() : Cover::Shading{};
  const qreal scale = 1.0 / pointsPerPixel;
  QImage photo(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&photo);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(Cover::rect(m_image.size(), QRectF(QPointF(), size)), m_image);
  painter.end();

  // As the backdrop draws them: the darkened lower half, and over it the trailing band, in
  // which the blurred photo lies under its own black.
  QImage lower = photo;
  painter.begin(&lower);
  QLinearGradient bottom(0, size.height() / 2.0, 0, size.height());
  bottom.setColorAt(0, Qt::transparent);
  bottom.setColorAt(1, QColor::fromRgbF(0, 0, 0, shading.bottom));
  painter.fillRect(lower.rect(), bottom);
  painter.end();

  // The band is drawn only with some opacity and width; a ramp under one point is widened to one,
  // so the gradient never has zero length.
  if (shading.band > 0 && shading.ramp + shading.solid > 0) {
    QImage band = photo;
    painter.begin(&band);
    painter.fillRect(band.rect(), QColor::fromRgbF(0, 0, 0, shading.band));
    // DestinationIn keeps the blackened photo only as far as the mask is opaque, clearing it
    // outside the band.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(band.rect(),
                     Cover::bandMask(width() * scale, std::max(shading.ramp, 1.0) * scale,
                                     shading.solid * scale));
    painter.end();
    painter.begin(&lower);
    painter.drawImage(0, 0, band);
    painter.end();
  }
  m_current = lower;
  emit changed();
}

std::array<GlassBackdrop::Layer, 2> GlassBackdrop::layers() const {
  const qreal progress = fade();
  // With a current picture, the old one stays opaque under it as the new fades in at the fade's
  // progress; with none, the old one fades out at 1 − progress.
  return {{{m_previous, m_current.isNull() ? 1 - progress : 1.0}, {m_current, progress}}};
}

void GlassBackdrop::paint(QPainter& painter, const QImage& picture, const QRectF& area,
                          const QRectF& target, const QPainterPath& shape) const {
  if (area.isEmpty() || picture.isNull()) return;
  // Pixels of the composed picture to the painter's coordinates, through this item's points.
  const qreal kx = target.width() / area.width(), ky = target.height() / area.height();
  const qreal sx = picture.width() / width(), sy = picture.height() / height();
  QBrush brush(picture);
  brush.setTransform(QTransform()
                         .translate(target.x() - area.x() * kx, target.y() - area.y() * ky)
                         .scale(kx / sx, ky / sy));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillPath(shape, brush);
}
