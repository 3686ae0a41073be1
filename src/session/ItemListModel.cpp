/*
 * Holds the session's photos as rows, with an id-to-row index and running totals that append,
 * replace and removeIf keep in step. Because of this, lookups, totals and the first queued row
 * never need a full scan. Each change is wrapped in the matching model signals, so views redraw
 * only the rows it touched.
 */
#include "ItemListModel.h"

#include <QFileInfo>
#include <algorithm>

#include "Paths.h"

// Covers every ItemKind; the empty string after the switch is reached only by a value outside the
// enum.
QString statusName(ItemKind kind) {
  switch (kind) {
    case ItemKind::done:
      return QStringLiteral("done");
    case ItemKind::skipped:
      return QStringLiteral("skipped");
    case ItemKind::failed:
      return QStringLiteral("failed");
    case ItemKind::queued:
      return QStringLiteral("queued");
    case ItemKind::working:
      return QStringLiteral("working");
    case ItemKind::cancelled:
      return QStringLiteral("cancelled");
  }
  return {};
}

// Example: 1000 original bytes converted into 400 give 0.6; results larger in total than their
// originals make it negative.
double SessionTotals::savedFraction() const {
  if (originalBytes <= 0) return 0;
  return 1.0 - double(newBytes) / double(originalBytes);
}

// doneHalfWeight counts in halves, hence the divisor of twice the weight: a done 100-byte photo
// and a working 300-byte one give (200 + 300) ÷ 800 = 0.625.
double SessionTotals::progress() const {
  return weight > 0 ? double(doneHalfWeight) / double(2 * weight) : 0;
}

// Called with -1 for a row's old value and +1 for its new one, so a change counts as removing and
// re-adding the row; a zero-byte photo still weighs one.
void SessionTotals::count(const ImageItem& item, int sign) {
  const qint64 photoWeight = std::max<qint64>(item.originalBytes, 1);
  weight += sign * photoWeight;
  switch (item.status.kind()) {
    case ItemKind::queued:
      pending += sign;
      break;
    case ItemKind::working:
      pending += sign;
      doneHalfWeight += sign * photoWeight;
      break;
    default:
      doneHalfWeight += sign * 2 * photoWeight;
  }
  if (const auto* out = item.status.output()) {
    converted += sign;
    originalBytes += sign * out->originalBytes;
    newBytes += sign * out->newBytes;
  }
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const ImageItem& item = m_items.at(index.row());
  const JXLConverter::ConversionOutput* out = item.status.output();
  switch (role) {
    case IdRole:
      return item.id.toString(QUuid::WithoutBraces);
    case UrlRole:
      return item.url;
    case Qt::DisplayRole:
    case FileNameRole:
      return QFileInfo(item.url).fileName();
    case OriginalBytesRole:
      return item.originalBytes;
    case StatusRole:
      return statusName(item.status.kind());
    case IsPendingRole:
      return item.status.isPending();
    case MessageRole:
      return item.status.message();
    case DetailRole:
      return item.status.detail();
    case OutputRole:
      return out ? fromFsPath(out->output) : QString();
    case NewBytesRole:
      return out ? qint64(out->newBytes) : qint64(0);
    case SavedFractionRole:
      return out ? out->savedFraction() : 0.0;
    case HasThumbnailRole:
      return item.thumbnail != nullptr;
    case ModeRole:
      return item.mode ? QString::fromLatin1(JXLConverter::rawValue(*item.mode).data()) : QString();
    case OutputFolderRole:
      return item.outputFolder.value_or(QString());
    default:
      return {};
  }
}

QHash<int, QByteArray> ItemListModel::roleNames() const {
  return {{IdRole, "id"},
          {UrlRole, "url"},
          {FileNameRole, "fileName"},
          {OriginalBytesRole, "originalBytes"},
          {StatusRole, "status"},
          {IsPendingRole, "isPending"},
          {MessageRole, "message"},
          {OutputRole, "output"},
          {NewBytesRole, "newBytes"},
          {SavedFractionRole, "savedFraction"},
          {HasThumbnailRole, "hasThumbnail"},
          {ModeRole, "mode"},
          {OutputFolderRole, "outputFolder"},
          {DetailRole, "detail"}};
}

// Starts at the cached row rather than zero and moves the cache past rows that are not queued;
// replace and removeIf move it back when a row above may be queued again.
int ItemListModel::firstQueued() const {
  int row = m_noQueuedAbove;
  while (row < m_items.size() && m_items.at(row).status.kind() != ItemKind::queued) ++row;
  m_noQueuedAbove = row;
  return row < m_items.size() ? row : -1;
}

void ItemListModel::append(const QList<ImageItem>& items) {
  if (items.isEmpty()) return;
  // Example: three items added to five rows are announced as rows 5 to 7.
  const int first = static_cast<int>(m_items.size());
  beginInsertRows({}, first, first + static_cast<int>(items.size()) - 1);
  m_items.append(items);
  for (const ImageItem& item : items) m_totals.count(item, +1);
  m_rowOf.reserve(m_items.size());
  reindexFrom(first);
  endInsertRows();
}

void ItemListModel::replace(int row, const ImageItem& item) {
  if (row < 0 || row >= m_items.size()) return;
  m_totals.count(m_items.at(row), -1);
  m_totals.count(item, +1);
  // A row turned queued above the cached start would be skipped by firstQueued, so the cache moves
  // back to it.
  if (item.status.kind() == ItemKind::queued) m_noQueuedAbove = std::min(m_noQueuedAbove, row);
  m_items[row] = item;
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed);
}

void ItemListModel::removeIf(const std::function<bool(const ImageItem&)>& remove) {
  // Contiguous runs go in one step each, from the end so that earlier rows keep their numbers.
  int row = static_cast<int>(m_items.size()) - 1;
  int lowest = -1;
  while (row >= 0) {
    // The predicate is asked again about the row just above each removed run, so it must answer
    // the same each time.
    if (!remove(m_items.at(row))) {
      --row;
      continue;
    }
    const int last = row;
    while (row > 0 && remove(m_items.at(row - 1))) --row;
    beginRemoveRows({}, row, last);
    for (int r = row; r <= last; ++r) {
      m_rowOf.remove(m_items.at(r).id);
      m_totals.count(m_items.at(r), -1);
    }
    m_items.remove(row, last - row + 1);
    endRemoveRows();
    lowest = row;
    --row;
  }
  if (lowest >= 0) {
    // Rows after the lowest removed run moved up, so their index entries and the queued cache are
    // rebuilt from there.
    reindexFrom(lowest);
    m_noQueuedAbove = std::min(m_noQueuedAbove, lowest);
  }
}

void ItemListModel::reindexFrom(int row) {
  for (int r = row; r < m_items.size(); ++r) m_rowOf.insert(m_items.at(r).id, r);
}
