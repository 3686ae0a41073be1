/*
 * Derives everything a finished session's report shows from its snapshot of items. It sorts the
 * items into groups by status, adds up bytes over the converted ones, and builds labels, the plain
 * text and the row maps for a view. Each accessor recomputes from m_items on every call, with
 * nothing cached. For example, savedPercent walks converted() twice, through before() and again
 * through saved().
 */
#include "SessionReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>
#include <set>

#include "Paths.h"
#include "SizeText.h"

namespace {

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// These two fields are shared by every kind of row; each row builder adds its own.
QVariantMap itemRow(const ImageItem& item) {
  return {{QStringLiteral("name"), fileName(item.url)}, {QStringLiteral("path"), item.url}};
}

}  // namespace

SessionReport::SessionReport(QUuid id, QList<ImageItem> items)
    : m_id(id), m_items(std::move(items)) {}

QList<SessionReport::Converted> SessionReport::converted() const {
  QList<Converted> result;
  for (const ImageItem& item : m_items) {
    // An item counts as converted exactly when its status carries an output, whatever else it
    // holds.
    if (const JXLConverter::ConversionOutput* out = item.status.output()) {
      result.append({item, *out});
    }
  }
  return result;
}

QList<ImageItem> SessionReport::itemsOfKind(ItemKind kind) const {
  QList<ImageItem> result;
  for (const ImageItem& item : m_items) {
    if (item.status.kind() == kind) result.append(item);
  }
  return result;
}

QList<ImageItem> SessionReport::skipped() const { return itemsOfKind(ItemKind::skipped); }
QList<ImageItem> SessionReport::failed() const { return itemsOfKind(ItemKind::failed); }
QList<ImageItem> SessionReport::cancelled() const { return itemsOfKind(ItemKind::cancelled); }

qint64 SessionReport::before() const {
  qint64 sum = 0;
  // The totals come from the recorded outputs, not from the files on disk.
  for (const Converted& c : converted()) sum += c.out.originalBytes;
  return sum;
}

qint64 SessionReport::after() const {
  qint64 sum = 0;
  for (const Converted& c : converted()) sum += c.out.newBytes;
  return sum;
}

QString SessionReport::beforeText() const { return fileSizeString(before()); }
QString SessionReport::afterText() const { return fileSizeString(after()); }
QString SessionReport::savedText() const { return fileSizeString(saved()); }

double SessionReport::savedFraction() const {
  const qint64 total = before();
  // This is negative when the results grew. For example, before 1000 and after 1200 give −0.2.
  return total > 0 ? double(saved()) / double(total) : 0.0;
}

qint64 SessionReport::savedPercent() const {
  const qint64 total = before();
  // Zero when nothing was converted or the recorded originals add up to no bytes, which also keeps
  // the division below off zero.
  if (total < 1) return 0;
  // Exact integer rounding: a double quotient can land just below a half (28.4999…).
  const __int128 hundredfold = __int128(saved()) * 100;
  const __int128 magnitude = hundredfold < 0 ? -hundredfold : hundredfold;
  // This rounds half away from zero on the magnitude, and the 128-bit width keeps saved × 100 from
  // overflowing. For example, saved 285 of 1000 gives 28500, then (57000 + 1000) / 2000 = 29, and
  // −285 gives −29.
  const __int128 rounded = (2 * magnitude + total) / (2 * __int128(total));
  return qint64(hundredfold < 0 ? -rounded : rounded);
}

QString SessionReport::modeLabel() const {
  std::set<JXLConverter::QualityMode> modes;
  for (const ImageItem& item : m_items) {
    // Items without a mode do not count. No modes, or more than one, give the mixed-modes label.
    if (item.mode) modes.insert(*item.mode);
  }
  if (modes.size() != 1) return QCoreApplication::translate("SessionReport", "Vários modos");
  const JXLConverter::QualityMode mode = *modes.begin();
  const std::string_view format = JXLConverter::formatName(mode);
  return QString::fromUtf8(format.data(), qsizetype(format.size())) + QStringLiteral(" · ") +
         QString::fromStdString(JXLConverter::title(mode));
}

QStringList SessionReport::folders() const {
  QStringList result;
  for (const ImageItem& item : m_items) {
    // Folders are deduplicated by exact text, and the sort compares strings, so two spellings of
    // one folder both appear.
    if (item.outputFolder && !result.contains(*item.outputFolder)) {
      result.append(*item.outputFolder);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

QString SessionReport::folderLabel() const {
  const QStringList all = folders();
  // cleanPath drops a trailing slash, so the last component is a real name. Zero folders or
  // several give the count form.
  if (all.size() == 1) return fileName(QDir::cleanPath(all.first()));
  //: %1: how many folders received results
  return QCoreApplication::translate("SessionReport", "%1 pastas").arg(all.size());
}

QString SessionReport::plainText() const {
  QStringList lines;
  //: %n: the number of photos in the report
  lines << QCoreApplication::translate("SessionReport", "Nimbra — %n fotos", nullptr, itemCount());
  //: %1: the format and mode, e.g. "JPEG XL · Visual"
  lines << QCoreApplication::translate("SessionReport", "Formato: %1").arg(modeLabel());
  //: %1: the output folders, separated by commas
  lines << QCoreApplication::translate("SessionReport", "Guardado em: %1")
               .arg(folders().join(QStringLiteral(", ")));
  //: %1: a file size
  lines << QCoreApplication::translate("SessionReport", "Antes: %1").arg(beforeText());
  //: %1: a file size
  lines << QCoreApplication::translate("SessionReport", "Depois: %1").arg(afterText());
  //: %1: the bytes saved as a file size; %2: the percentage saved, a whole number
  lines << QCoreApplication::translate("SessionReport", "Poupança: %1 (%2%)")
               .arg(savedText())
               .arg(savedPercent());

  // Each group's section appears only when the group is non-empty, after a blank line. Cancelled
  // items get no section.
  const QList<Converted> smaller = converted();
  if (!smaller.isEmpty()) {
    lines << QString();
    //: %1: the number of photos
    lines
        << QCoreApplication::translate("SessionReport", "Mais pequenas (%1):").arg(smaller.size());
    for (const Converted& c : smaller) {
      lines << QStringLiteral("  ") + fileName(c.item.url) + QStringLiteral(": ") +
                   sizeChangeText(c.out.originalBytes, c.out.newBytes);
    }
  }
  const QList<ImageItem> kept = skipped();
  if (!kept.isEmpty()) {
    lines << QString();
    //: %1: the number of photos
    lines << QCoreApplication::translate("SessionReport", "Já otimizadas (%1):").arg(kept.size());
    for (const ImageItem& item : kept) lines << QStringLiteral("  ") + fileName(item.url);
  }
  const QList<ImageItem> errors = failed();
  if (!errors.isEmpty()) {
    lines << QString();
    //: %1: the number of photos
    lines << QCoreApplication::translate("SessionReport", "Com erro (%1):").arg(errors.size());
    for (const ImageItem& item : errors) {
      lines << QStringLiteral("  ") + fileName(item.url) + QStringLiteral(": ") +
                   item.status.message();
      // What the encoder or the system said, for whoever helps with the failure.
      if (!item.status.detail().isEmpty()) lines << QStringLiteral("    ") + item.status.detail();
    }
  }
  return lines.join(QLatin1Char('\n'));
}

QVariantList SessionReport::convertedRows() const {
  QVariantList rows;
  for (const Converted& c : converted()) {
    QVariantMap row = itemRow(c.item);
    row.insert(QStringLiteral("originalBytes"), qint64(c.out.originalBytes));
    row.insert(QStringLiteral("newBytes"), qint64(c.out.newBytes));
    row.insert(QStringLiteral("sizes"), sizeChangeText(c.out.originalBytes, c.out.newBytes));
    // The output is turned from a file-system path back into text for the view.
    row.insert(QStringLiteral("output"), fromFsPath(c.out.output));
    rows.append(row);
  }
  return rows;
}

QVariantList SessionReport::skippedRows() const {
  QVariantList rows;
  for (const ImageItem& item : skipped()) {
    QVariantMap row = itemRow(item);
    // Skipped rows carry a message but no detail; failed rows carry both.
    row.insert(QStringLiteral("message"), item.status.message());
    rows.append(row);
  }
  return rows;
}

QVariantList SessionReport::failedRows() const {
  QVariantList rows;
  for (const ImageItem& item : failed()) {
    QVariantMap row = itemRow(item);
    row.insert(QStringLiteral("message"), item.status.message());
    row.insert(QStringLiteral("detail"), item.status.detail());
    rows.append(row);
  }
  return rows;
}
