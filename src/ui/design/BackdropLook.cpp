/*
 * Keeps the shared shading, notifying only on real changes, and eases the fade from a clock read
 * at each animation step.
 */
#include "BackdropLook.h"

#include <QEasingCurve>
#include <algorithm>

BackdropLook::BackdropLook(QObject* parent) : QObject(parent) {}

void BackdropLook::setShading(qreal& field, qreal value) {
  if (qFuzzyCompare(value, field)) return;
  field = value;
  emit shadingChanged();
}

void BackdropLook::setShading(const Cover::Shading& shading) {
  if (shading == m_shading) return;
  m_shading = shading;
  emit shadingChanged();
}

void BackdropLook::setFadeDuration(int milliseconds) {
  // At least 1 ms, so step() never divides by zero.
  milliseconds = std::max(1, milliseconds);
  if (milliseconds == m_fadeDuration) return;
  m_fadeDuration = milliseconds;
  emit fadeDurationChanged();
}

void BackdropLook::beginFade() {
  m_fade = 0;
  m_fadeClock.start();
  m_fadeTicks.start();
  emit faded();
}

void BackdropLook::step() {
  const qreal elapsed = m_fadeClock.elapsed() / qreal(m_fadeDuration);
  // Past the duration the ticks stop and the fade lands exactly on 1; otherwise 600 ms of 1200
  // gives 0.5, eased to 0.5.
  if (elapsed >= 1) {
    m_fadeTicks.stop();
    m_fade = 1;
  } else {
    m_fade = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(elapsed);
  }
  emit faded();
}
