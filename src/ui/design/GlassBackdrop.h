// What glass shows of the window behind it. A window's backdrop places one GlassBackdrop over
// the area it covers and gives it the blurred copy of its photo, together with the darkening
// that the backdrop draws over the photo; every glass surface of that window (GlassPane) then
// shows its own part of it, so that glass looks like frosted glass over the photo.
//
// The blurred picture is composed once per photo and window size, small (a blur this wide
// keeps no detail), and glass only cuts its part out: nothing is blurred while drawing, which
// the software renderer could not do, and nothing is redrawn while an unrelated animation
// (the spinner) runs. A new photo cross-fades in over `fadeDuration`, in step with the
// interface's animations (FrameTicks).
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>

#include "FrameTicks.h"

class QPainter;
class QPainterPath;

class GlassBackdrop : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The blurred copy of the window's photo, drawn to cover this item (scaled with its aspect
  // ratio kept, centred, the overflow cropped); null while there is no photo.
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  // Black over the lower half, from clear at the middle to this opacity at the bottom edge.
  Q_PROPERTY(qreal bottomShade MEMBER m_bottomShade WRITE setBottomShade NOTIFY shadingChanged)
  // Black at this opacity over the trailing band: solid over its last `bandSolid` points, fading
  // in (a smoothstep ramp) over the `bandRamp` points before them.
  Q_PROPERTY(qreal bandShade MEMBER m_bandShade WRITE setBandShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandRamp MEMBER m_bandRamp WRITE setBandRamp NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandSolid MEMBER m_bandSolid WRITE setBandSolid NOTIFY shadingChanged)
  Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration NOTIFY fadeDurationChanged)

 public:
  // The composed picture has one pixel per this many points.
  static constexpr int pointsPerPixel = 3;

  explicit GlassBackdrop(QQuickItem* parent = nullptr);
  ~GlassBackdrop() override;

  // The backdrop of `window`, or null when it has none.
  static GlassBackdrop* of(const QQuickWindow* window);

  QImage image() const { return m_image; }
  void setImage(const QImage& image);
  void setBottomShade(qreal value);
  void setBandShade(qreal value);
  void setBandRamp(qreal value);
  void setBandSolid(qreal value);
  int fadeDuration() const { return m_fadeDuration; }
  void setFadeDuration(int milliseconds);

  // Whether there is anything to show.
  bool isEmpty() const { return m_current.isNull() && m_previous.isNull(); }
  // The composed pictures, back to front, each with its opacity at this step of a fade: a new
  // photo fades in over the old one, the last one fades out by itself. Null pictures or
  // opacities of 0 show nothing.
  struct Layer {
    QImage picture;
    qreal opacity;
  };
  std::array<Layer, 2> layers() const;
  // Fills `shape` with the part `area` (in this item's coordinates) of `picture`, one of the
  // layers' pictures, drawn over `target` (in the painter's).
  void paint(QPainter& painter, const QImage& picture, const QRectF& area, const QRectF& target,
             const QPainterPath& shape) const;
  // The composed picture as glass shows it, for tests: the current photo with its darkening.
  QImage composed() const { return m_current; }

 Q_SIGNALS:
  void imageChanged();
  void shadingChanged();
  void fadeDurationChanged();
  // The composed picture changed (a new photo, a step of its fade, a new size or shading).
  void changed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  // Sets one of the shading values; the picture is composed again when it changed.
  void setShading(qreal& field, qreal value);
  void compose();
  void step();
  void enter(QQuickWindow* window);

  QImage m_image;
  qreal m_bottomShade = 0;
  qreal m_bandShade = 0;
  qreal m_bandRamp = 0;
  qreal m_bandSolid = 0;

  QImage m_current;
  QImage m_previous;
  qreal m_progress = 1;  // of the fade from m_previous to m_current
  int m_fadeDuration = 1200;
  QElapsedTimer m_fadeClock;
  FrameTicks m_fadeTicks{[this] { step(); }};
  QPointer<QQuickWindow> m_window;
};

// Announces backdrops coming and going to every glass surface, whatever its window.
class GlassRegistry final : public QObject {
  Q_OBJECT
 public:
  static GlassRegistry& instance();
 Q_SIGNALS:
  void changed();
};
