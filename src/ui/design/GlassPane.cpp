#include "GlassPane.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

GlassPane::GlassPane(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
  connect(&GlassRegistry::instance(), &GlassRegistry::changed, this, &GlassPane::findBackdrop);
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
    m_ancestorWatches.push_back(connect(item, &QQuickItem::parentChanged, this, [this] {
      watchAncestors();
      polish();
    }));
  }
}

void GlassPane::findBackdrop() {
  GlassBackdrop* backdrop = GlassBackdrop::of(window());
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
    update();
  }
  if (showing() != m_showing) {
    m_showing = showing();
    emit showingChanged();
  }
}

void GlassPane::paint(QPainter* painter) {
  if (!m_backdrop || m_area.isEmpty()) return;
  const qreal radius = std::min(m_radius, std::min(width(), height()) / 2);
  QPainterPath shape;
  shape.addRoundedRect(boundingRect(), radius, radius);
  m_backdrop->paint(*painter, m_area, boundingRect(), shape);
}
