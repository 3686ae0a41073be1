/*
 * Tracks where the pane lies over its window's GlassBackdrop and paints, for each of the
 * backdrop's layers, an image cut from that layer's picture. Changes to the scene, the parent, the
 * geometry, any ancestor or the backdrop only call polish(). updatePolish() then maps the pane
 * into backdrop coordinates and stores the result in m_area; when that rect moved while cuts
 * exist, it sets m_moving and restarts the stillness timer. paint() gets each layer's cut from
 * cutOf(), which reuses an entry of m_cuts when it still fits, and the cuts just drawn replace
 * m_cuts.
 */
#include "GlassPane.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

GlassPane::GlassPane(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
  connect(&GlassRegistry::instance(), &GlassRegistry::changed, this, &GlassPane::findBackdrop);
  m_stillness.setSingleShot(true);
  m_stillness.setInterval(kStillAfter);
  // The timer is single-shot and restarted on every move, so this runs kStillAfter ms after the
  // last one; the repaint then accepts only an exact cut.
  connect(&m_stillness, &QTimer::timeout, this, [this] {
    m_moving = false;
    update();
  });
}

void GlassPane::setRadius(qreal radius) {
  if (qFuzzyCompare(radius, m_radius)) return;
  m_radius = radius;
  update();
  emit radiusChanged();
}

void GlassPane::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange) {
    findBackdrop();
    watchAncestors();
  } else if (change == ItemParentHasChanged) {
    watchAncestors();
    polish();
  }
}

void GlassPane::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  polish();
}

// The pane's place over the backdrop changes when any item it lies in moves, grows or scales;
// each such change asks for one check before the next frame.
void GlassPane::watchAncestors() {
  // Old connections are dropped first, so repeated calls never stack duplicate watches.
  for (const auto& watch : m_ancestorWatches) disconnect(watch);
  m_ancestorWatches.clear();
  if (!window()) return;
  const auto check = [this] { polish(); };
  for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                        &QQuickItem::heightChanged, &QQuickItem::scaleChanged,
                        &QQuickItem::rotationChanged}) {
      m_ancestorWatches.push_back(connect(item, signal, this, check));
    }
    // A reparented ancestor changes the whole chain above it, so every watch is rebuilt.
    m_ancestorWatches.push_back(connect(item, &QQuickItem::parentChanged, this, [this] {
      watchAncestors();
      polish();
    }));
  }
}

void GlassPane::findBackdrop() {
  GlassBackdrop* backdrop = GlassBackdrop::of(window());
  // The same backdrop keeps its connection and skips the repaint.
  if (backdrop == m_backdrop) return;
  disconnect(m_backdropChanged);
  m_backdrop = backdrop;
  if (backdrop) {
    m_backdropChanged = connect(backdrop, &GlassBackdrop::changed, this, [this] {
      polish();
      update();
    });
  }
  polish();
  update();
}

void GlassPane::updatePolish() {
  const QRectF area = m_backdrop ? mapRectToItem(m_backdrop, boundingRect()) : QRectF();
  if (area != m_area) {
    m_area = area;
    // With no cuts yet, the first paint cuts at the exact place anyway, so a first placement is
    // not treated as motion.
    if (!m_cuts.empty()) {
      m_moving = true;
      m_stillness.start();
    }
    update();
  }
  if (showing() != m_showing) {
    m_showing = showing();
    emit showingChanged();
  }
}

GlassPane::Cut GlassPane::cutOf(const QImage& picture) const {
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const Cut wanted{picture.cacheKey(), m_area, size(), m_radius, ratio, {}};
  for (const Cut& cut : m_cuts) {
    if (cut.picture != wanted.picture || !qFuzzyCompare(cut.radius, wanted.radius) ||
        !qFuzzyCompare(cut.ratio, wanted.ratio))
      continue;
    if (cut.area == wanted.area && cut.size == wanted.size) return cut;
    const QRectF& was = cut.area;
    const QRectF& is = wanted.area;
    // Example: an edge that was at 100 and is now at 110 differs by 10, within kDrift, so the old
    // cut stays while moving.
    const bool near = std::abs(was.left() - is.left()) <= kDrift &&
                      std::abs(was.top() - is.top()) <= kDrift &&
                      std::abs(was.right() - is.right()) <= kDrift &&
                      std::abs(was.bottom() - is.bottom()) <= kDrift;
    if (m_moving && near) return cut;
  }
  Cut cut = wanted;
  // The size rounds up to whole device pixels: 100.5 × 40 points at ratio 2 gives 201 × 80.
  cut.image = QImage(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
  cut.image.setDevicePixelRatio(ratio);
  cut.image.fill(Qt::transparent);
  // A radius of 30 on a 100 × 40 pane becomes 20, which makes a full pill.
  const qreal radius = std::min(m_radius, std::min(width(), height()) / 2);
  QPainterPath shape;
  shape.addRoundedRect(boundingRect(), radius, radius);
  QPainter painter(&cut.image);
  // Reached only from paint(), which checks m_backdrop first.
  m_backdrop->paint(painter, picture, m_area, boundingRect(), shape);
  return cut;
}

void GlassPane::paint(QPainter* painter) {
  std::vector<Cut> shown;
  if (m_backdrop && !m_area.isEmpty() && !size().isEmpty()) {
    for (const auto& layer : m_backdrop->layers()) {
      if (layer.picture.isNull() || layer.opacity <= 0) continue;
      shown.push_back(cutOf(layer.picture));
      painter->setOpacity(layer.opacity);
      painter->drawImage(boundingRect(), shown.back().image);
    }
    painter->setOpacity(1);
  }
  // Replacing the list drops cuts of pictures no longer shown; with no backdrop or an empty area
  // it empties, so updatePolish() stops marking motion.
  m_cuts = std::move(shown);
}
