// What nimbra-convert writes on standard output: a line (or with --json, a JSON object) for each
// photo once it has ended, in list order, and then the session's report (or its JSON object).
// Nothing else goes there; the live progress on a terminal goes to standard error.
#pragma once

#include <QJsonObject>
#include <QList>
#include <functional>

#include "ImageItem.h"
#include "Progress.h"
#include "SessionReport.h"

// One photo that has ended, as a line:
//   done PHOTO -> RESULT ORIGINAL_BYTES NEW_BYTES
//   skipped PHOTO: MESSAGE
//   failed PHOTO: MESSAGE
//   cancelled PHOTO
// A failure told in plain words is followed, as in the report's text, by what the encoder or
// the system said, on a line of its own indented by four spaces.
QString photoLine(const ImageItem& item);
// {"type":"photo","status":…,"photo":…,"originalBytes":…} with "output", "newBytes" and, once the
// original was replaced, "trashedOriginal" for a done photo, "message" for a skipped or failed
// one, and "detail", the encoder's or the system's own words, for a failed one that has them.
QJsonObject photoObject(const ImageItem& item);
// {"type":"session","photos":…,"done":…,"skipped":…,"failed":…,"cancelled":…,
//  "originalBytes":…,"newBytes":…,"savedBytes":…,"savedPercent":…,"folders":[…],
//  "interrupted":…}; the byte counts cover the converted photos.
QJsonObject sessionObject(const SessionReport& report, bool interrupted);

class Output final {
 public:
  // `closed` is called once when standard output can no longer be written (its reader went away).
  Output(bool json, Progress& progress, std::function<void()> closed);

  // The list as it stands: writes every photo that has ended and has not been written, as far as
  // the first one still pending, and hands the list to the progress line.
  void update(const QList<ImageItem>& items);
  // Hands the list to the progress line alone: a session whose photos are not written.
  void follow(const QList<ImageItem>& items) { m_progress.update(items); }
  // The list is converted once more: its photos are written again as they end.
  void restart() { m_written = 0; }
  // Writes the photos not written yet, then the report: its plain text when `reportText`, or
  // with --json always its object.
  void finish(const QList<ImageItem>& items, const SessionReport& report, bool reportText,
              bool interrupted);
  // What the finished list held.
  qsizetype photos() const { return m_photos; }
  bool anyFailed() const { return m_anyFailed; }

 private:
  void write(const QByteArray& line);

  bool m_json;
  Progress& m_progress;
  std::function<void()> m_closed;
  bool m_isClosed = false;
  qsizetype m_written = 0;
  qsizetype m_photos = 0;
  bool m_anyFailed = false;
};
