// The session list as the views see it: one row per photo, changed row by row.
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
  // The row of the item with this id; -1 when it is gone.
  int rowOf(const QUuid& id) const { return m_rowOf.value(id, -1); }

  void append(const QList<ImageItem>& items);
  // Writes one item back by position.
  void replace(int row, const ImageItem& item);
  // Removes every item for which `remove` holds, keeping the others in their order.
  void removeIf(const std::function<bool(const ImageItem&)>& remove);

 private:
  void reindexFrom(int row);

  QList<ImageItem> m_items;
  QHash<QUuid, int> m_rowOf;
};

// The raw status word of the list's status role.
QString statusName(ItemKind kind);
