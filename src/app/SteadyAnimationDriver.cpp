/*
 * Drives animations from a precise timer of its own at a fixed interval instead of the display's
 * refresh.
 */
#include "SteadyAnimationDriver.h"

#include <QTimerEvent>

SteadyAnimationDriver::SteadyAnimationDriver(int interval, QObject* parent)
    : QAnimationDriver(parent), m_interval(interval) {}

void SteadyAnimationDriver::start() {
  QAnimationDriver::start();
  // The timer runs only between start and stop, so no ticks wake the thread while no animation
  // runs.
  m_ticks.start(m_interval, Qt::PreciseTimer, this);
}

void SteadyAnimationDriver::stop() {
  m_ticks.stop();
  QAnimationDriver::stop();
}

void SteadyAnimationDriver::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_ticks.timerId()) {
    advance();
    return;
  }
  // Timer events of other timers go on to the base class.
  QAnimationDriver::timerEvent(event);
}
