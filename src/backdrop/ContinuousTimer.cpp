#include "ContinuousTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

ContinuousTimer::ContinuousTimer(QObject* parent) : QObject(parent) {
  connect(&m_fallback, &QTimer::timeout, this, &ContinuousTimer::timeout);
  m_fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_fd < 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &ContinuousTimer::expired);
}

ContinuousTimer::~ContinuousTimer() {
  m_notifier.reset();
  if (m_fd >= 0) close(m_fd);
}

void ContinuousTimer::start(std::chrono::milliseconds interval) {
  m_active = true;
  interval = std::max(interval, std::chrono::milliseconds(1));  // a zero period would disarm it
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(interval - seconds);
  itimerspec period{};
  period.it_interval.tv_sec = seconds.count();
  period.it_interval.tv_nsec = nanoseconds.count();
  period.it_value = period.it_interval;
  if (m_fd >= 0 && timerfd_settime(m_fd, 0, &period, nullptr) == 0) return;
  m_fallback.start(interval);
}

void ContinuousTimer::expired() {
  // The count of periods that ran out since the last read; several that ran out during sleep
  // call for one new photo, not several.
  std::uint64_t periods = 0;
  if (read(m_fd, &periods, sizeof periods) != sizeof periods || periods == 0) return;
  emit timeout();
}
