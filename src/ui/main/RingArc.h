// A stretch of the progress ring with round ends, from the top clockwise over `amount` of the
// circle (at 1 the whole ring), filled with a colour or a gradient.
//
// It is painted into a picture of its own, again only when it changes. The software renderer
// draws a shape anew in every frame, and re-renders a layer in every frame too, so a ring drawn
// that way made the spinner that turns over it repaint the whole ring, and everything under
// it, thirty times a second.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class RingArc : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_DISABLE_COPY_MOVE(RingArc)
  // The ring: its outer diameter, its width, and where its centre lies in the item (an item
  // smaller than the ring, as the spinner's stretch, moves it).
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY ringChanged)
  Q_PROPERTY(qreal line READ line WRITE setLine NOTIFY ringChanged)
  Q_PROPERTY(qreal centreX READ centreX WRITE setCentreX NOTIFY ringChanged)
  Q_PROPERTY(qreal centreY READ centreY WRITE setCentreY NOTIFY ringChanged)
  Q_PROPERTY(qreal amount READ amount WRITE setAmount NOTIFY amountChanged)
  // The part of the ring's square that the arc covers, in the ring's own points (its centre at
  // size / 2), rounded out to whole points with one more for the smoothed edge: an item just
  // as large holds the arc.
  Q_PROPERTY(QRectF bounds READ bounds NOTIFY boundsChanged)
  // The fill: `color`, unless a `gradient` (a Gradient) is given; its stops run around the ring
  // from `gradientAngle` (degrees anticlockwise from three o'clock, as a conical gradient's),
  // or with `vertical` from the ring's top edge down to its bottom edge.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fillChanged)
  Q_PROPERTY(QObject* gradient READ gradient WRITE setGradient NOTIFY fillChanged)
  Q_PROPERTY(qreal gradientAngle READ gradientAngle WRITE setGradientAngle NOTIFY fillChanged)
  Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY fillChanged)

 public:
  explicit RingArc(QQuickItem* parent = nullptr);

  qreal size() const { return m_size; }
  void setSize(qreal size);
  qreal line() const { return m_line; }
  void setLine(qreal line);
  qreal centreX() const { return m_centreX; }
  void setCentreX(qreal x);
  qreal centreY() const { return m_centreY; }
  void setCentreY(qreal y);
  qreal amount() const { return m_amount; }
  void setAmount(qreal amount);
  QRectF bounds() const;
  QColor color() const { return m_color; }
  void setColor(const QColor& color);
  QObject* gradient() const { return m_gradient; }
  void setGradient(QObject* gradient);
  qreal gradientAngle() const { return m_gradientAngle; }
  void setGradientAngle(qreal angle);
  bool vertical() const { return m_vertical; }
  void setVertical(bool vertical);

  void paint(QPainter* painter) override;

 protected:
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

 Q_SIGNALS:
  void ringChanged();
  void amountChanged();
  void boundsChanged();
  void fillChanged();

 private:
  // The arc's sweep as drawn, in half degrees: as a spring eases the amount towards its end,
  // the arc is painted again only when the change shows (half a degree is under a pixel at
  // the ring's edge). 0 draws nothing, 720 the whole ring.
  static int shownSweep(qreal amount);
  // Whether `value` was new.
  bool changeRing(qreal& field, qreal value);
  // The circle along the middle of the ring's line, about `centre`.
  QRectF middleCircle(QPointF centre) const;
  // The middle of the arc's line, about `centre`, over `sweep` half degrees.
  QPainterPath middleLine(QPointF centre, int sweep) const;
  void changeFill();
  // Sets one of the fill's values; repaints when it was new.
  template <typename T>
  void changeFill(T& field, const T& value);
  QBrush brush() const;

  qreal m_size = 176;
  qreal m_line = 11;
  qreal m_centreX = 88;
  qreal m_centreY = 88;
  qreal m_amount = 0;
  QColor m_color = Qt::white;
  QPointer<QObject> m_gradient;
  QMetaObject::Connection m_gradientUpdates;
  qreal m_gradientAngle = 90;
  bool m_vertical = false;
};
