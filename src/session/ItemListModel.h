// The session list as the views see it: one row per photo, changed row by row, with its totals
// kept current as rows change.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QUuid>
#include <functional>

#include "ImageItem.h"

// Rows are ImageItem values in the order they were added. An update replaces one row and
// announces only that row, so that a list of thousands of photos redraws what changed.
//
// Roles (from Qt::UserRole + 1):
//   id            QString  the item's UUID, without braces (also the thumbnail's key)
//   url           QString  the photo's path as added
//   fileName      QString  the photo's file name
//   originalBytes qint64   the photo's size when added
//   status        QString  "queued", "working", "done", "skipped", "failed" or "cancelled"
//   isPending     bool     queued or working
//   message       QString  the message of a skipped or failed item
//   detail        QString  the encoder's or the system's own words behind a failure's message
//   output        QString  the result's path of a done item
//   newBytes      qint64   the result's size of a done item
//   savedFraction double   the share saved by a done item
//   hasThumbnail  bool     a preview has been made
//   mode          QString  the mode of the last conversion ("" when none started)
//   outputFolder  QString  where the last result landed ("" when none)
// What the whole list adds up to, brought up to date by every change of a row, so that reading
// it never walks the list.
struct SessionTotals {
  int pending = 0;            // queued or working
  int converted = 0;          // done
  qint64 originalBytes = 0;   // of the converted photos
  qint64 newBytes = 0;        // their results'
  qint64 weight = 0;          // every photo's size, a photo of less than two bytes weighing one
  qint64 doneHalfWeight = 0;  // twice the weight of the ended photos, plus the working ones'

  // 1 − newBytes ÷ originalBytes of the converted photos; 0 before any.
  double savedFraction() const;
  // The share of the list's weight that has ended, a working photo counting half.
  double progress() const;

  void count(const ImageItem& item, int sign);
};

class ItemListModel final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ItemListModel)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    UrlRole,
    FileNameRole,
    OriginalBytesRole,
    StatusRole,
    IsPendingRole,
    MessageRole,
    OutputRole,
    NewBytesRole,
    SavedFractionRole,
    HasThumbnailRole,
    ModeRole,
    OutputFolderRole,
    DetailRole,
  };
  Q_ENUM(Role)

  explicit ItemListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<ImageItem>& items() const { return m_items; }
  const SessionTotals& totals() const { return m_totals; }
  // The row of the item with this id; -1 when it is gone.
  int rowOf(const QUuid& id) const { return m_rowOf.value(id, -1); }
  // The first queued row; -1 when none is queued. The rows above the last answer that no change
  // has queued again are not looked at twice.
  int firstQueued() const;

  void append(const QList<ImageItem>& items);
  // Writes one item back by position.
  void replace(int row, const ImageItem& item);
  // Removes every item for which `remove` holds, keeping the others in their order.
  void removeIf(const std::function<bool(const ImageItem&)>& remove);

 private:
  void reindexFrom(int row);

  QList<ImageItem> m_items;
  QHash<QUuid, int> m_rowOf;
  SessionTotals m_totals;
  mutable int m_noQueuedAbove = 0;  // no row above this one is queued
};

// The status word of a photo: the list's status role, and nimbra-convert's lines and JSON.
QString statusName(ItemKind kind);
