// A repeating timer on the clock that keeps counting while the computer sleeps
// (CLOCK_BOOTTIME), so that a period that ran out during sleep fires as soon as the computer
// wakes, not a whole period later as a timer on Qt's monotonic clock would. Where that clock
// cannot be had, it falls back to an ordinary QTimer.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <memory>

class ContinuousTimer final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ContinuousTimer)

 public:
  explicit ContinuousTimer(QObject* parent = nullptr);
  ~ContinuousTimer() override;

  // Fires `timeout` every `interval` from now on, for as long as the timer lives.
  void start(std::chrono::milliseconds interval);
  bool isActive() const { return m_active; }

 Q_SIGNALS:
  void timeout();

 private:
  void expired();

  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  QTimer m_fallback;
  bool m_active = false;
};
