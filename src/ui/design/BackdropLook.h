// How a window's backdrop looks and changes, shared by everything that draws it (the photo,
// the glass over it, the aurora where there is no photo): the darkening laid over the photo
// (Cover::Shading) and the cross-fade from one photo to the next. Whoever shows a new photo
// begins the fade; every layer that draws the backdrop lays its old picture under its new one
// at the fade's progress, so that they all change as one.
//
// The fade steps with the interface's animations (FrameTicks), never in frames of its own, and
// once for all the layers.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QElapsedTimer>
#include <QObject>

#include "Cover.h"
#include "FrameTicks.h"

class BackdropLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Black over the lower half, from clear at the middle to this opacity at the bottom edge.
  Q_PROPERTY(qreal bottomShade READ bottomShade WRITE setBottomShade NOTIFY shadingChanged)
  // Black at this opacity over the trailing band: solid over its last `bandSolid` points,
  // fading in (a smoothstep ramp) over the `bandRamp` points before them.
  Q_PROPERTY(qreal bandShade READ bandShade WRITE setBandShade NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandRamp READ bandRamp WRITE setBandRamp NOTIFY shadingChanged)
  Q_PROPERTY(qreal bandSolid READ bandSolid WRITE setBandSolid NOTIFY shadingChanged)
  // How long a new photo takes to fade in, in milliseconds.
  Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration NOTIFY fadeDurationChanged)
  // How far the fade to the newest photo has come, 0 … 1 (eased); 1 when no fade runs.
  Q_PROPERTY(qreal fade READ fade NOTIFY faded)

 public:
  explicit BackdropLook(QObject* parent = nullptr);

  const Cover::Shading& shading() const { return m_shading; }
  qreal bottomShade() const { return m_shading.bottom; }
  qreal bandShade() const { return m_shading.band; }
  qreal bandRamp() const { return m_shading.ramp; }
  qreal bandSolid() const { return m_shading.solid; }
  void setBottomShade(qreal value) { setShading(m_shading.bottom, value); }
  void setBandShade(qreal value) { setShading(m_shading.band, value); }
  void setBandRamp(qreal value) { setShading(m_shading.ramp, value); }
  void setBandSolid(qreal value) { setShading(m_shading.solid, value); }
  void setShading(const Cover::Shading& shading);

  int fadeDuration() const { return m_fadeDuration; }
  void setFadeDuration(int milliseconds);

  // A new photo is on show: the fade begins again from 0, and one caught midway ends at once.
  void beginFade();
  qreal fade() const { return m_fade; }
  bool isFading() const { return m_fade < 1; }

 Q_SIGNALS:
  void shadingChanged();
  void fadeDurationChanged();
  // The fade began, took a step or ended.
  void faded();

 private:
  void setShading(qreal& field, qreal value);
  void step();

  Cover::Shading m_shading;
  int m_fadeDuration = 1200;
  qreal m_fade = 1;
  QElapsedTimer m_fadeClock;
  FrameTicks m_fadeTicks{[this] { step(); }};
};
