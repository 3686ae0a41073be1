// The backdrop's photo with its darkening and its blurred band, as one picture the size of the
// item in device pixels (see BackdropComposition). It is composed off the main thread whenever
// the photo or the size changes, and drawn as it is: a paint of the window copies its pixels and
// scales nothing. Until the picture for a new size is ready, the last one is stretched over it.
//
// A new photo cross-fades in over `fadeDuration` over the one before, or over what lies behind
// for the first one; when the photo goes, it fades out. The fade moves the whole window, so it
// steps with the interface's animations (FrameTicks), never in frames of its own.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "BackdropPicture.h"
#include "Cover.h"
#include "FrameTicks.h"

class BackdropPhoto : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // Where the photo comes from.
  Q_PROPERTY(BackdropPicture* picture READ picture WRITE setPicture NOTIFY pictureChanged)
  // The darkening, as Cover::Shading describes it; none until set.
  Q_PROPERTY(qreal bottomShade MEMBER m_bottomShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandShade MEMBER m_bandShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandRamp MEMBER m_bandRamp NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandSolid MEMBER m_bandSolid NOTIFY shadingChanged)
  Q_PROPERTY(int fadeDuration MEMBER m_fadeDuration NOTIFY fadeDurationChanged)
  // Whether it hides everything behind it: a photo is shown and not fading in over nothing.
  Q_PROPERTY(bool covering READ covering NOTIFY shownChanged)
  // The picture number (BackdropPicture's pictureId) of the photo on show, 0 for none; and how
  // far the fade to it has come, 0 … 1.
  Q_PROPERTY(int shownId READ shownId NOTIFY shownChanged)
  Q_PROPERTY(qreal fade READ fade NOTIFY fadeChanged)
  // The blurred copy of the photo on show, for the glass, which fades along; null for none.
  Q_PROPERTY(QImage blurred READ blurred NOTIFY shownChanged)

 public:
  explicit BackdropPhoto(QQuickItem* parent = nullptr);
  // Waits for a composition in progress; its result is dropped.
  ~BackdropPhoto() override;

  BackdropPicture* picture() const { return m_picture; }
  void setPicture(BackdropPicture* picture);

  bool covering() const { return !m_current.isNull() && (m_fade >= 1 || !m_previous.isNull()); }
  int shownId() const { return m_shownId; }
  qreal fade() const { return m_fade; }
  QImage blurred() const { return m_blurred; }
  // The picture on show, for tests.
  QImage composed() const { return m_current; }

 Q_SIGNALS:
  void pictureChanged();
  void shadingChanged();
  void fadeDurationChanged();
  void shownChanged();
  void fadeChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void compose();
  void show(int id, const QImage& composed, const QImage& blurred);
  void step();

  QPointer<BackdropPicture> m_picture;
  QMetaObject::Connection m_pictureChanged;
  qreal m_bottomShade = 0;
  qreal m_bandShade = 0;
  qreal m_bandRamp = 0;
  qreal m_bandSolid = 0;
  int m_fadeDuration = 1200;

  QImage m_current;   // the photo on show
  QImage m_previous;  // the one it fades in over; null once the fade has ended
  QImage m_blurred;
  int m_shownId = 0;
  qreal m_fade = 1;
  bool m_texturesStale = true;
  qint64 m_textureKeys[2] = {0, 0};  // the pictures the layers' textures were made from
  QElapsedTimer m_fadeClock;
  FrameTicks m_fadeTicks{[this] { step(); }};

  QTimer m_composeSoon;  // gathers the changes of one turn of the event loop into one request
  QThreadPool m_composer;
  int m_requests = 0;
};
