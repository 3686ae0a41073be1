// The backdrop where there is no photo: a 3 × 3 mesh gradient whose inner points drift on
// slow sines of the clock. It is redrawn at most 24 times a second, and only while it can be
// seen: hidden, in a hidden or minimised window, it costs nothing.
//
// The backdrop's darkening (its BackdropLook's shading) is drawn into the same small picture: the
// band along the trailing edge shows the aurora itself, whose blur would change nothing, so over
// the aurora the band is only its black, covering the lower half's. One scaled picture per frame is
// then all the window has to draw behind its content.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QPointer>
#include <QTimer>

#include "BackdropLook.h"
#include "Cover.h"
#include "MeshGradient.h"

class AuroraWallpaper : public MeshGradient {
  Q_OBJECT
  QML_ELEMENT
  // Whether the clock is running, for tests.
  Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
  // The backdrop's look, whose darkening is drawn over the gradient; none: no darkening.
  Q_PROPERTY(BackdropLook* look READ look WRITE setLook NOTIFY lookChanged)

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
  BackdropLook* look() const { return m_look; }
  void setLook(BackdropLook* look);
  Cover::Shading shading() const { return m_look ? m_look->shading() : Cover::Shading{}; }
  // `picture`, drawn over an area of `area` points, darkened by `shading`.
  static void darken(QImage& picture, QSizeF area, const Cover::Shading& shading);

 Q_SIGNALS:
  void animatingChanged();
  void lookChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  QImage draw(QSize size) const override;

 private:
  void runWhileShown();

  QTimer m_clock;
  QMetaObject::Connection m_windowVisibility;
  QPointer<BackdropLook> m_look;
};
