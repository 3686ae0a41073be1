/*
 * Paints one stretch of the progress ring into its own picture, which the scene graph shows as a
 * texture. Each setter stores its value and repaints only when the drawn result can change; amount
 * changes repaint only when their sweep in half degrees moves. shownSweep is the one rule that
 * paint, bounds and updatePaintNode all follow. paint and bounds build the arc from the same
 * middleLine, so the reported bounds cover exactly the stroke that is drawn.
 */
#include "RingArc.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QQmlListReference>
#include <QSGNode>
#include <algorithm>
#include <cmath>

RingArc::RingArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
  setImplicitSize(m_size, m_size);
}

// Written as !(amount > …), so a NaN amount also falls into the "nothing" case.
int RingArc::shownSweep(qreal amount) {
  // Less than a tenth of a degree shows nothing; anything short of the whole ring keeps its
  // round ends apart.
  if (!(amount > 0.0005)) return 0;
  if (amount >= 1) return 720;
  // 0.25 gives 180 half degrees, a quarter turn. 0.9995 rounds to 720 but is held at 719, so the
  // ends stay apart. 0.0006 rounds to 0 and is raised to 1.
  return std::clamp(int(std::lround(amount * 720)), 1, 719);
}

// Repaints and emits ringChanged only for a new value. Callers use the result to decide whether to
// emit boundsChanged as well.
bool RingArc::changeRing(qreal& field, qreal value) {
  if (qFuzzyCompare(field, value)) return false;
  field = value;
  update();
  emit ringChanged();
  return true;
}

void RingArc::setSize(qreal size) {
  // The implicit size follows the ring's square. Bounds depend on size, so they are announced too.
  if (!changeRing(m_size, size)) return;
  setImplicitSize(m_size, m_size);
  emit boundsChanged();
}
void RingArc::setLine(qreal line) {
  if (changeRing(m_line, line)) emit boundsChanged();
}
// The centre only moves the drawing. Bounds stay in the ring's own points, so they are not
// announced.
void RingArc::setCentreX(qreal x) { changeRing(m_centreX, x); }
void RingArc::setCentreY(qreal y) { changeRing(m_centreY, y); }

void RingArc::setAmount(qreal amount) {
  // Every new amount emits amountChanged, but repainting follows the shown sweep. 0.5 and 0.5004
  // both give 360 half degrees, so no repaint happens between them.
  if (amount == m_amount) return;
  const bool shows = shownSweep(amount) != shownSweep(m_amount);
  m_amount = amount;
  if (shows) {
    update();
    emit boundsChanged();
  }
  emit amountChanged();
}

void RingArc::changeFill() {
  update();
  emit fillChanged();
}

template <typename T>
void RingArc::changeFill(T& field, const T& value) {
  if (field == value) return;
  field = value;
  changeFill();
}

void RingArc::setColor(const QColor& color) { changeFill(m_color, color); }

void RingArc::setGradient(QObject* gradient) {
  if (gradient == m_gradient) return;
  // The old gradient's changes must no longer repaint this item.
  disconnect(m_gradientUpdates);
  m_gradient = gradient;
  // A Gradient tells of any change to its stops.
  if (gradient && gradient->metaObject()->indexOfSignal("updated()") >= 0)
    m_gradientUpdates = connect(gradient, SIGNAL(updated()), this, SLOT(update()));
  changeFill();
}

void RingArc::setGradientAngle(qreal angle) { changeFill(m_gradientAngle, angle); }
void RingArc::setVertical(bool vertical) { changeFill(m_vertical, vertical); }

QBrush RingArc::brush() const {
  if (!m_gradient) return m_color;
  // The stops are read again from the gradient's "stops" list on every paint. They are sorted
  // because a gradient may list them in any order.
  QGradientStops stops;
  QQmlListReference list(m_gradient, "stops");
  for (qsizetype i = 0; i < list.count(); ++i) {
    const QObject* stop = list.at(i);
    stops.append({stop->property("position").toReal(), stop->property("color").value<QColor>()});
  }
  std::sort(stops.begin(), stops.end(),
            [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
  if (m_vertical) {
    // Only y matters, so the colours run from the ring's top edge to its bottom edge.
    QLinearGradient gradient(0, m_centreY - m_size / 2, 0, m_centreY + m_size / 2);
    gradient.setStops(stops);
    return gradient;
  }
  QConicalGradient gradient(m_centreX, m_centreY, m_gradientAngle);
  gradient.setStops(stops);
  return gradient;
}

QRectF RingArc::middleCircle(QPointF centre) const {
  const qreal radius = (m_size - m_line) / 2;
  return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

QPainterPath RingArc::middleLine(QPointF centre, int sweep) const {
  // From twelve o'clock clockwise.
  const QRectF circle = middleCircle(centre);
  QPainterPath arc;
  arc.arcMoveTo(circle, 90);
  // The sweep is in half degrees, hence halved. A negative angle runs clockwise: 180 half degrees
  // goes from twelve to three o'clock.
  arc.arcTo(circle, 90, -sweep / 2.0);
  return arc;
}

QRectF RingArc::bounds() const {
  const int sweep = shownSweep(m_amount);
  const QRectF square(0, 0, m_size, m_size);
  if (sweep == 0) return {};
  if (sweep == 720) return square;
  // The stroke that paint() draws.
  const QPainterPath arc = middleLine(square.center(), sweep);
  QPainterPathStroker stroker;
  stroker.setWidth(m_line);
  stroker.setCapStyle(Qt::RoundCap);
  const QRectF covered = stroker.createStroke(arc).boundingRect();
  // Clipped to the square, so the margin never reaches past the ring.
  return QRectF(QPointF(std::floor(covered.left()) - 1, std::floor(covered.top()) - 1),
                QPointF(std::ceil(covered.right()) + 1, std::ceil(covered.bottom()) + 1)) &
         square;
}

QSGNode* RingArc::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
  // An empty arc has no picture to draw in every frame that repaints what lies under it.
  if (shownSweep(m_amount) == 0) {
    // With no node, nothing of the ring stays in the scene.
    delete node;
    return nullptr;
  }
  return QQuickPaintedItem::updatePaintNode(node, data);
}

void RingArc::paint(QPainter* painter) {
  const int sweep = shownSweep(m_amount);
  if (sweep == 0 || m_line <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const QPointF centre(m_centreX, m_centreY);
  const bool whole = sweep == 720;
  // A closed circle has no ends to round.
  painter->setPen(QPen(brush(), m_line, Qt::SolidLine, whole ? Qt::FlatCap : Qt::RoundCap));
  painter->setBrush(Qt::NoBrush);
  if (whole) {
    painter->drawEllipse(middleCircle(centre));
  } else {
    painter->drawPath(middleLine(centre, sweep));
  }
}
