// A counting gate whose places are handed out first come, first served.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

// At most `limit` holders are between wait() and signal() at once. A caller that finds no free
// place is not blocked: its continuation is queued and runs when a place is handed to it, so a
// thousand waiting previews cost a thousand small closures, not a thousand sleeping threads.
// Every wait() must be matched by exactly one signal().
class AsyncGate final {
 public:
  using Continuation = std::function<void()>;

  explicit AsyncGate(int limit) : m_limit(limit) {}
  AsyncGate(const AsyncGate&) = delete;
  AsyncGate& operator=(const AsyncGate&) = delete;

  // Runs `resume` at once, on the caller's thread, when a place is free; otherwise queues it
  // behind the earlier waiters, and the signal() that frees a place runs it on its own thread.
  void wait(Continuation resume);
  // Gives a place back. The place passes straight to the first waiter, if there is one, so
  // `active` does not change then.
  void signal();

  int limit() const { return m_limit; }
  int active() const;
  int waiting() const;

 private:
  const int m_limit;
  mutable std::mutex m_mutex;
  int m_active = 0;
  std::deque<Continuation> m_waiters;
};
