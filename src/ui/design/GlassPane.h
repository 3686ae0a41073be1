// The frosted part of a glass surface: the part of its window's GlassBackdrop that lies under
// it, cut to its rounded shape. It is painted again only when the backdrop's picture changes or
// the surface moves over the window, never for an animation elsewhere; while the backdrop
// cross-fades to a new picture, it lays its cuts of the two pictures over each other. In a
// window without a backdrop it draws nothing.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "GlassBackdrop.h"

class GlassPane : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  // Whether the pane shows anything: its window has a backdrop with a picture.
  Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)

 public:
  explicit GlassPane(QQuickItem* parent = nullptr);

  qreal radius() const { return m_radius; }
  void setRadius(qreal radius);
  bool showing() const { return m_backdrop && !m_backdrop->isEmpty(); }
  // The part of the backdrop under the pane, in the backdrop's coordinates.
  QRectF area() const { return m_area; }

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void radiusChanged();
  void showingChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;

 private:
  void findBackdrop();
  void watchAncestors();

  qreal m_radius = 0;
  QPointer<GlassBackdrop> m_backdrop;
  QMetaObject::Connection m_backdropChanged;
  std::vector<QMetaObject::Connection> m_ancestorWatches;
  // The pane's cut of one of the backdrop's pictures, as it lies under the pane now.
  struct Cut {
    qint64 picture = 0;  // the picture's cacheKey()
    QRectF area;
    QSizeF size;
    qreal radius = 0;
    qreal ratio = 0;
    QImage image;
  };
  // The cut of `picture`: the one kept from an earlier paint while the pane has not moved
  // (or, while it moves, has not gone far), otherwise made now.
  Cut cutOf(const QImage& picture) const;

  QRectF m_area;
  bool m_showing = false;
  // Kept while the pane stays where it is, so that each step of a fade between two pictures
  // only lays two finished images over each other.
  std::vector<Cut> m_cuts;
  // While the pane moves over the window (a spring carrying it in, say), it keeps showing the
  // cut it has as long as that lies within a few points of where the pane is, and is cut again
  // once it has stood still for a moment: a blur this wide hides the few points it lags behind,
  // and cutting in every frame of the motion would cost each frame its time.
  static constexpr int kStillAfter = 120;  // milliseconds
  static constexpr qreal kDrift = 16;      // points
  QTimer m_stillness;
  bool m_moving = false;
};
