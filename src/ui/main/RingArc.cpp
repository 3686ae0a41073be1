#include "RingArc.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlListReference>
#include <QSGNode>
#include <algorithm>
#include <cmath>

RingArc::RingArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
  setImplicitSize(m_size, m_size);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
  connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

int RingArc::shownSweep(qreal amount) {
  // Less than a tenth of a degree shows nothing; anything short of the whole ring keeps its
  // round ends apart.
  if (!(amount > 0.0005)) return 0;
  if (amount >= 1) return 720;
  return std::clamp(int(std::lround(amount * 720)), 1, 719);
}

void RingArc::changeRing(qreal& field, qreal value) {
  if (qFuzzyCompare(field, value)) return;
  field = value;
  update();
  emit ringChanged();
}

void RingArc::setSize(qreal size) {
  changeRing(m_size, size);
  setImplicitSize(m_size, m_size);
}
void RingArc::setLine(qreal line) { changeRing(m_line, line); }
void RingArc::setCentreX(qreal x) { changeRing(m_centreX, x); }
void RingArc::setCentreY(qreal y) { changeRing(m_centreY, y); }

void RingArc::setAmount(qreal amount) {
  if (amount == m_amount) return;
  const bool shows = shownSweep(amount) != shownSweep(m_amount);
  m_amount = amount;
  if (shows) update();
  emit amountChanged();
}

void RingArc::changeFill() {
  update();
  emit fillChanged();
}

void RingArc::setColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  changeFill();
}

void RingArc::setGradient(QObject* gradient) {
  if (gradient == m_gradient) return;
  disconnect(m_gradientUpdates);
  m_gradient = gradient;
  // A Gradient tells of any change to its stops.
  if (gradient && gradient->metaObject()->indexOfSignal("updated()") >= 0)
    m_gradientUpdates = connect(gradient, SIGNAL(updated()), this, SLOT(update()));
  changeFill();
}

void RingArc::setGradientAngle(qreal angle) {
  if (qFuzzyCompare(angle, m_gradientAngle)) return;
  m_gradientAngle = angle;
  changeFill();
}

void RingArc::setVertical(bool vertical) {
  if (vertical == m_vertical) return;
  m_vertical = vertical;
  changeFill();
}

QBrush RingArc::brush() const {
  if (!m_gradient) return m_color;
  QGradientStops stops;
  QQmlListReference list(m_gradient, "stops");
  for (qsizetype i = 0; i < list.count(); ++i) {
    const QObject* stop = list.at(i);
    stops.append({stop->property("position").toReal(), stop->property("color").value<QColor>()});
  }
  std::sort(stops.begin(), stops.end(),
            [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
  if (m_vertical) {
    QLinearGradient gradient(0, m_centreY - m_size / 2, 0, m_centreY + m_size / 2);
    gradient.setStops(stops);
    return gradient;
  }
  QConicalGradient gradient(m_centreX, m_centreY, m_gradientAngle);
  gradient.setStops(stops);
  return gradient;
}

QSGNode* RingArc::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
  // An empty arc has no picture to draw in every frame that repaints what lies under it.
  if (shownSweep(m_amount) == 0) {
    delete node;
    return nullptr;
  }
  return QQuickPaintedItem::updatePaintNode(node, data);
}

void RingArc::paint(QPainter* painter) {
  const int sweep = shownSweep(m_amount);
  if (sweep == 0 || m_line <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  // The stroke runs along the middle of the ring.
  const qreal radius = (m_size - m_line) / 2;
  const QRectF circle(m_centreX - radius, m_centreY - radius, 2 * radius, 2 * radius);
  const bool whole = sweep == 720;
  painter->setPen(QPen(brush(), m_line, Qt::SolidLine, whole ? Qt::FlatCap : Qt::RoundCap));
  painter->setBrush(Qt::NoBrush);
  if (whole) {
    painter->drawEllipse(circle);
  } else {
    // From twelve o'clock clockwise, in sixteenths of a degree.
    painter->drawArc(circle, 90 * 16, -sweep * 8);
  }
}
