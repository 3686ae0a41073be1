// The backdrop where there is no photo: a 3 × 3 mesh gradient whose inner points drift on
// slow sines of the clock. It is redrawn at most 24 times a second, and only while it can be
// seen: hidden, in a hidden or minimised window, it costs nothing.
//
// The backdrop's darkening (see Cover::Shading) is drawn into the same small picture: the band
// along the trailing edge shows the aurora itself, whose blur would change nothing, so over the
// aurora the band is only its black, covering the lower half's. One scaled picture per frame is
// then all the window has to draw behind its content.
#pragma once

#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "Cover.h"
#include "MeshGradient.h"

class AuroraWallpaper : public MeshGradient {
  Q_OBJECT
  QML_ELEMENT
  // Whether the clock is running, for tests.
  Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
  // The darkening drawn over the gradient, as Cover::Shading describes it; none until set.
  Q_PROPERTY(qreal bottomShade MEMBER m_bottomShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandShade MEMBER m_bandShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandRamp MEMBER m_bandRamp NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandSolid MEMBER m_bandSolid NOTIFY shadingChanged)

 public:
  // The shortest time between two drawings.
  static constexpr int frameInterval = 1000 / 24 + 1;

  explicit AuroraWallpaper(QQuickItem* parent = nullptr);

  // The control points at `t` seconds since 1 January 2001 00:00 UTC; the sines in double
  // precision, their amplitudes and offsets in single precision.
  static Points points(double t);
  static Colors colors();
  // Seconds since 1 January 2001 00:00 UTC.
  static double now();

  bool animating() const { return m_clock.isActive(); }
  Cover::Shading shading() const { return {m_bottomShade, m_bandShade, m_bandRamp, m_bandSolid}; }
  // `picture`, drawn over an area of `area` points, darkened by `shading`.
  static void darken(QImage& picture, QSizeF area, const Cover::Shading& shading);

 Q_SIGNALS:
  void animatingChanged();
  void shadingChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  QImage draw(QSize size) const override;

 private:
  void runWhileShown();

  QTimer m_clock;
  QMetaObject::Connection m_windowVisibility;
  qreal m_bottomShade = 0;
  qreal m_bandShade = 0;
  qreal m_bandRamp = 0;
  qreal m_bandSolid = 0;
};
