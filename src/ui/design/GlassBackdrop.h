// What glass shows of the window behind it. A window's backdrop places one GlassBackdrop over
// the area it covers and gives it the blurred copy of its photo, together with the backdrop's
// look (BackdropLook: the darkening it draws over the photo and its cross-fade); every glass
// surface of that window (GlassPane) then shows its own part of it, so that glass looks like
// frosted glass over the photo.
//
// The blurred picture is composed once per photo and window size, small (a blur this wide
// keeps no detail), and glass only cuts its part out: nothing is blurred while drawing, which
// the software renderer could not do, and nothing is redrawn while an unrelated animation
// (the spinner) runs. A new photo cross-fades in with the look's fade, which the backdrop
// begins as it shows the photo; without a fade under way it takes the old one's place at once.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <array>

#include "BackdropLook.h"

class QPainter;
class QPainterPath;

class GlassBackdrop : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The blurred copy of the window's photo, drawn to cover this item (scaled with its aspect
  // ratio kept, centred, the overflow cropped); null while there is no photo.
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  // The backdrop's darkening and fade; none: no darkening, and no fade.
  Q_PROPERTY(BackdropLook* look READ look WRITE setLook NOTIFY lookChanged)

 public:
  // The composed picture has one pixel per this many points.
  static constexpr int pointsPerPixel = 3;

  explicit GlassBackdrop(QQuickItem* parent = nullptr);
  ~GlassBackdrop() override;

  // The backdrop of `window`, or null when it has none.
  static GlassBackdrop* of(const QQuickWindow* window);

  QImage image() const { return m_image; }
  void setImage(const QImage& image);
  BackdropLook* look() const { return m_look; }
  void setLook(BackdropLook* look);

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
  void lookChanged();
  // The composed picture changed (a new photo, a step of its fade, a new size or shading).
  void changed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void compose();
  void faded();
  qreal fade() const { return m_look ? m_look->fade() : 1.0; }
  void enter(QQuickWindow* window);

  QImage m_image;
  QPointer<BackdropLook> m_look;
  QImage m_current;
  QImage m_previous;  // fading out under m_current; null once the fade has ended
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
