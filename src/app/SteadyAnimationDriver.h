// Animations that advance at a steady pace of their own instead of the display's.
#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>

// Advances every animation of the thread it is installed on once per `interval`. On the
// software renderer each step is a repaint on the processor, which the conversions need as
// well; thirty steps a second keep springs, fades and turning indicators smooth to the eye at
// half the cost of following a 60 Hz display.
class SteadyAnimationDriver final : public QAnimationDriver {
 public:
  explicit SteadyAnimationDriver(int interval, QObject* parent = nullptr);

 protected:
  void start() override;
  void stop() override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int m_interval;
  QBasicTimer m_ticks;
};
