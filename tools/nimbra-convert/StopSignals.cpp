/*
 * A self-pipe carries SIGINT, SIGTERM and SIGHUP into the event loop. The handler keeps the first
 * signal number and writes one byte to a non-blocking pipe, whose read end a QSocketNotifier
 * watches. received() drains the pipe and emits stopRequested once, and stop() takes the same path
 * from ordinary code. The pipe ends and the first signal are file-scope globals shared with the
 * handler, so one instance at a time.
 */
#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

constexpr std::array caught{SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t firstSignal = 0;
// The handler's end of a pipe whose other end the event loop watches.
int wakeWrite = -1;
int wakeRead = -1;

extern "C" void onSignal(int signal) {
  // write() may change errno inside the handler; restoring it leaves the interrupted code's errno
  // as it was.
  const int saved = errno;
  if (firstSignal == 0) firstSignal = signal;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  if (::write(wakeWrite, &byte, 1) < 0) {
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2];
  // If the pipe cannot be made, signals are still caught and signal() still reports them, but
  // nothing wakes the event loop.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead = ends[0];
    wakeWrite = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(wakeRead, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::received);
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : caught) ::sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
  for (int signal : caught) ::signal(signal, SIG_DFL);
  m_notifier.reset();
  if (wakeRead >= 0) ::close(wakeRead);
  if (wakeWrite >= 0) ::close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

int StopSignals::signal() const { return firstSignal; }

void StopSignals::stop(int signal) {
  if (firstSignal == 0) firstSignal = signal;
  received();
}

void StopSignals::received() {
  char bytes[64];
  while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
  }
  if (m_announced || firstSignal == 0) return;
  m_announced = true;
  emit stopRequested();
}
