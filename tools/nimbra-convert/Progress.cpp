#include "Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "SizeText.h"
#include "ToolTexts.h"

namespace {

int terminalWidth() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void writeError(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

Progress::Progress(bool onTerminal) : m_onTerminal(onTerminal) {
  m_clock.start();
  // Also when nothing ends for a while: the time spent goes on.
  m_redraw.setInterval(100);
  connect(&m_redraw, &QTimer::timeout, this, &Progress::draw);
  if (m_onTerminal) m_redraw.start();
}

bool Progress::standardErrorIsATerminal() { return ::isatty(STDERR_FILENO) == 1; }

void Progress::update(const QList<ImageItem>& items) { m_items = items; }

void Progress::clear() { show(QString()); }

void Progress::stopping() {
  m_stopping = true;
  draw();
}

void Progress::finish() {
  clear();
  m_finished = true;
  m_redraw.stop();
}

QString Progress::line(const QList<ImageItem>& items, qint64 elapsedMs) {
  int ended = 0;
  qint64 saved = 0;
  qint64 endedBytes = 0;
  qint64 pendingBytes = 0;
  for (const ImageItem& item : items) {
    if (item.status.isPending()) {
      pendingBytes += item.originalBytes;
      continue;
    }
    ++ended;
    endedBytes += item.originalBytes;
    if (const auto* out = item.status.output()) saved += out->originalBytes - out->newBytes;
  }
  const int total = int(items.size());
  const QString elapsed = duration(elapsedMs / 1000);
  // What is left takes as long per byte as what has ended took.
  if (ended > 0 && ended < total && endedBytes > 0) {
    const qint64 left =
        qint64(double(elapsedMs) / 1000 * double(pendingBytes) / double(endedBytes));
    //: %1 photos ended of %n; %2 the bytes saved, %3 the time spent, %4 the time left (m:ss)
    return NimbraConvert::tr(
               "%1 de %n fotografias · %2 poupados · %3 decorridos · faltam cerca de %4", nullptr,
               total)
        .arg(ended)
        .arg(fileSizeString(saved), elapsed, duration(left));
  }
  //: %1 photos ended of %n; %2 the bytes saved, %3 the time spent (m:ss)
  return NimbraConvert::tr("%1 de %n fotografias · %2 poupados · %3 decorridos", nullptr, total)
      .arg(ended)
      .arg(fileSizeString(saved), elapsed);
}

QString Progress::duration(qint64 seconds) {
  const qint64 hours = seconds / 3600;
  const qint64 minutes = seconds / 60 % 60;
  const QString rest =
      QStringLiteral("%1:%2").arg(minutes).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (hours == 0) return rest;
  return QStringLiteral("%1:%2").arg(hours).arg(rest.rightJustified(5, QLatin1Char('0')));
}

void Progress::draw() {
  if (!m_onTerminal || m_finished) return;
  if (m_stopping) {
    show(NimbraConvert::tr("A parar as conversões…"));
  } else if (!m_items.isEmpty()) {
    show(line(m_items, m_clock.elapsed()));
  }
}

void Progress::show(const QString& text) {
  if (!m_onTerminal || m_finished) return;
  // One character short of the width, so that the terminal never wraps the line.
  const QString fitted = text.left(terminalWidth() - 1);
  if (fitted == m_shown) return;
  const int blanks = std::max(0, int(m_shown.size() - fitted.size()));
  writeError(QLatin1Char('\r') + fitted + QString(blanks, QLatin1Char(' ')) +
             (blanks > 0 ? QStringLiteral("\r") + fitted : QString()));
  m_shown = fitted;
}
