// The live line on a terminal while photos convert: photos ended of all, bytes saved, time spent
// and time left. Drawn on standard error only when that is a terminal, and never anywhere else.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "ImageItem.h"

class Progress final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Progress)

 public:
  // Shows nothing unless `onTerminal`.
  explicit Progress(bool onTerminal);
  // Whether standard error is a terminal.
  static bool standardErrorIsATerminal();

  // The list as it stands; the line follows it at most ten times a second.
  void update(const QList<ImageItem>& items);
  // Takes the line away, so that something else can be written to the terminal; the next
  // update draws it again.
  void clear();
  // The conversions are being stopped; the line says so until it is cleared.
  void stopping();
  // Takes the line away for good.
  void finish();

  // The line for a list, `elapsedMs` after the start.
  static QString line(const QList<ImageItem>& items, qint64 elapsedMs);
  // m:ss, or h:mm:ss from an hour on.
  static QString duration(qint64 seconds);

 private:
  void draw();
  void show(const QString& text);

  bool m_onTerminal;
  bool m_finished = false;
  bool m_stopping = false;
  QList<ImageItem> m_items;
  QElapsedTimer m_clock;
  QTimer m_redraw;
  QString m_shown;  // the line on the terminal now
};
