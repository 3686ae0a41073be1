// Ctrl+C, a hang-up or a termination request, turned into one request to stop that the event loop
// hears. The conversions then stop as the session's stop button stops them, and the program ends
// with 128 plus the number of the first signal.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class StopSignals final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(StopSignals)

 public:
  // Catches SIGINT, SIGTERM and SIGHUP until destroyed; one instance at a time. SIGPIPE is
  // ignored, so that a reader that went away shows as a failed write (see stop()).
  StopSignals();
  ~StopSignals() override;

  // The first signal that asked to stop; 0 while none has. Safe to read at any moment, also
  // before the event loop runs.
  int signal() const;
  // Asks to stop as though `signal` had arrived.
  void stop(int signal);

 Q_SIGNALS:
  // Once, for the first request.
  void stopRequested();

 private:
  void received();

  std::unique_ptr<QSocketNotifier> m_notifier;
  bool m_announced = false;
};
