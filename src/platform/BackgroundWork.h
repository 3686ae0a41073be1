// Work that nobody waits for (previews, backdrop pictures, the open panel's previews): run on
// threads that yield to the conversions, which the user does wait for. Linux keeps a scheduling
// priority per thread; the image library's own helper threads started from these inherit it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <functional>

namespace Platform {

class BackgroundWork {
 public:
  explicit BackgroundWork(int maxThreads);
  // Drops the work that has not started and waits for the work under way.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Runs `work` on one of the threads.
  void start(std::function<void()> work);
  // Runs `work` on one of the threads, then hands its result to `done` on `receiver`'s thread,
  // unless the receiver is gone by then.
  template <typename Work, typename Done>
  void start(QObject* receiver, Work work, Done done) {
    start([receiver = QPointer(receiver), work = std::move(work), done = std::move(done)] {
      auto result = work();
      if (!receiver) return;
      QMetaObject::invokeMethod(
          receiver.data(), [done, result = std::move(result)] { done(result); },
          Qt::QueuedConnection);
    });
  }

  // Whether the owner is going away: long work may end early.
  bool isStopping() const { return m_stopping; }
  // Drops what has not started and waits for what runs; later work still runs.
  void waitForDone();

 private:
  QThreadPool m_pool;
  std::atomic<bool> m_stopping = false;
};

// Numbers the requests of one kind, so that only the latest one's answer is taken: an answer
// that comes back after a newer request was made is dropped.
class Generation {
 public:
  int next() { return ++m_current; }
  bool isCurrent(int generation) const { return generation == m_current; }
  int current() const { return m_current; }

 private:
  int m_current = 0;
};

}  // namespace Platform
