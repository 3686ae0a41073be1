/*
 * Formats each ended photo as a text line or compact JSON object, and the session as a JSON object
 * or its report text. Output writes these to standard output in list order, keeping a cursor on
 * how many items it has already written. Before writing it clears the progress line, so the two
 * don't share a terminal line. A failed write marks the stream closed, calls the callback once,
 * and silences every later write.
 */
#include "Output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>

#include "ItemListModel.h"
#include "Paths.h"

// A done photo shows its paths and the byte counts of its output. For example, "done /p/a.png ->
// /p/Resized/a.jxl 2000000 900000".
QString photoLine(const ImageItem& item) {
  const QString status = statusName(item.status.kind());
  if (const auto* out = item.status.output()) {
    return QStringLiteral("%1 %2 -> %3 %4 %5")
        .arg(status, item.url, fromFsPath(out->output))
        .arg(out->originalBytes)
        .arg(out->newBytes);
  }
  if (item.status.kind() == ItemKind::skipped || item.status.kind() == ItemKind::failed) {
    QString line = QStringLiteral("%1 %2: %3").arg(status, item.url, item.status.message());
    // Indented under the failure, as the report's text shows it.
    if (!item.status.detail().isEmpty()) line += QStringLiteral("\n    ") + item.status.detail();
    return line;
  }
  return status + QLatin1Char(' ') + item.url;
}

// The item's own byte count is the default. For a done photo it is then replaced by the output's
// count.
QJsonObject photoObject(const ImageItem& item) {
  QJsonObject object{
      {QStringLiteral("type"), QStringLiteral("photo")},
      {QStringLiteral("status"), statusName(item.status.kind())},
      {QStringLiteral("photo"), item.url},
      {QStringLiteral("originalBytes"), item.originalBytes},
  };
  if (const auto* out = item.status.output()) {
    object.insert(QStringLiteral("originalBytes"), qint64(out->originalBytes));
    object.insert(QStringLiteral("output"), fromFsPath(out->output));
    object.insert(QStringLiteral("newBytes"), qint64(out->newBytes));
    // Written only when the item's trashedOriginal holds a value.
    if (item.trashedOriginal)
      object.insert(QStringLiteral("trashedOriginal"), *item.trashedOriginal);
  }
  if (item.status.kind() == ItemKind::skipped || item.status.kind() == ItemKind::failed)
    object.insert(QStringLiteral("message"), item.status.message());
  // Added whenever a detail exists, whatever the status kind.
  if (!item.status.detail().isEmpty())
    object.insert(QStringLiteral("detail"), item.status.detail());
  return object;
}

// The counts of done, skipped and failed are the sizes of the report's lists, narrowed to int.
QJsonObject sessionObject(const SessionReport& report, bool interrupted) {
  return QJsonObject{
      {QStringLiteral("type"), QStringLiteral("session")},
      {QStringLiteral("photos"), report.itemCount()},
      {QStringLiteral("done"), int(report.converted().size())},
      {QStringLiteral("skipped"), int(report.skipped().size())},
      {QStringLiteral("failed"), int(report.failed().size())},
      {QStringLiteral("cancelled"), report.cancelledCount()},
      {QStringLiteral("originalBytes"), report.before()},
      {QStringLiteral("newBytes"), report.after()},
      {QStringLiteral("savedBytes"), report.saved()},
      {QStringLiteral("savedPercent"), report.savedPercent()},
      {QStringLiteral("folders"), QJsonArray::fromStringList(report.folders())},
      {QStringLiteral("interrupted"), interrupted},
  };
}

Output::Output(bool json, Progress& progress, std::function<void()> closed)
    : m_json(json), m_progress(progress), m_closed(std::move(closed)) {}

// Writing stops at the first pending item, so an item that ends early waits for those before it.
// With item 0 done, item 1 working and item 2 done, only item 0 is written; items 1 and 2 go out
// once item 1 ends. The progress line is cleared only when something is about to be written.
void Output::update(const QList<ImageItem>& items) {
  m_progress.update(items);
  if (m_written < items.size() && !items.at(m_written).status.isPending()) m_progress.clear();
  while (m_written < items.size() && !items.at(m_written).status.isPending()) {
    const ImageItem& item = items.at(m_written++);
    write(m_json ? QJsonDocument(photoObject(item)).toJson(QJsonDocument::Compact)
                 : photoLine(item).toUtf8());
  }
}

// Items still pending are never written. The counts for `photos` and `anyFailed` are kept here for
// the caller to read afterwards. With --json the session object is written even when `reportText`
// is false.
void Output::finish(const QList<ImageItem>& items, const SessionReport& report, bool reportText,
                    bool interrupted) {
  update(items);
  m_progress.finish();
  m_photos = items.size();
  m_anyFailed = std::any_of(items.begin(), items.end(), [](const ImageItem& item) {
    return item.status.kind() == ItemKind::failed;
  });
  if (m_json) {
    write(QJsonDocument(sessionObject(report, interrupted)).toJson(QJsonDocument::Compact));
  } else if (reportText) {
    write(report.plainText().toUtf8());
  }
}

// A short write, a failed line break or a failed flush all count as the reader having gone. The
// callback runs once, because every later call returns at the top.
void Output::write(const QByteArray& line) {
  if (m_isClosed) return;
  // Each line goes out whole and at once, so that a reader at the other end of a pipe sees
  // every photo as soon as it has ended.
  const bool written = std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout) ==
                           std::size_t(line.size()) &&
                       std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0;
  if (!written) {
    m_isClosed = true;
    m_closed();
  }
}
