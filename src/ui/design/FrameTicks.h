// Motion drawn by hand, stepped in the same frames as every animation of the interface.
#pragma once

#include <QAbstractAnimation>
#include <functional>

// Calls `tick` at every step of the application's animations, from start() until stop(). A
// fade drawn by hand that followed a timer of its own would move in frames of its own beside
// the springs and fades of the interface; on the software renderer, where every frame is a
// repaint, that doubles the repaints of a window whose whole backdrop is changing.
class FrameTicks final : public QAbstractAnimation {
 public:
  explicit FrameTicks(std::function<void()> tick, QObject* parent = nullptr)
      : QAbstractAnimation(parent), m_tick(std::move(tick)) {}

  int duration() const override { return -1; }  // until stopped

 protected:
  void updateCurrentTime(int) override { m_tick(); }

 private:
  std::function<void()> m_tick;
};
