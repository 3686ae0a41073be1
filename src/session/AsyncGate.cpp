/*
 * Keeps the count of holders and the first-in, first-out queue of continuations under one mutex,
 * and runs each continuation only after releasing it.
 */
#include "AsyncGate.h"

void AsyncGate::wait(Continuation resume) {
  {
    std::lock_guard lock(m_mutex);
    if (m_active >= m_limit) {
      m_waiters.push_back(std::move(resume));
      return;
    }
    ++m_active;
  }
  // Outside the lock: the continuation may itself use the gate.
  resume();
}

void AsyncGate::signal() {
  Continuation next;
  {
    std::lock_guard lock(m_mutex);
    if (m_waiters.empty()) {
      // A signal() with no holder leaves the count at zero instead of taking it below.
      if (m_active > 0) --m_active;
      return;
    }
    next = std::move(m_waiters.front());
    m_waiters.pop_front();
  }
  next();
}

int AsyncGate::active() const {
  std::lock_guard lock(m_mutex);
  return m_active;
}

int AsyncGate::waiting() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_waiters.size());
}
