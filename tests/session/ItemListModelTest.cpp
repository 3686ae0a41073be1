/*
 * Checks how ItemListModel reports changes to its views and how it finds items by id. Replacing
 * one item must raise a single dataChanged for that row and never a reset, and data() must expose
 * the item's status, message and file name. A removeIf over scattered rows must emit one
 * rowsRemoved per run of adjacent rows, and rowOf must keep finding the rows that remain.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ItemListModel.h"

namespace {

// Each item gets a fresh random id, so rowOf in the tests can only ever match one row; the status
// is queued unless one is given.
ImageItem itemAt(const QString& path, ItemStatus status = ItemStatus::queued()) {
  ImageItem item;
  item.id = QUuid::createUuid();
  item.url = path;
  item.status = status;
  return item;
}

}  // namespace

TEST(AnItemListModel, announcesAnUpdateAsOneChangedRowAndNeverAReset) {
  ItemListModel list;
  list.append({itemAt("/p/a.jpg"), itemAt("/p/b.jpg"), itemAt("/p/c.jpg")});
  QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

  // The copy is edited and handed back through replace at the row rowOf finds for its id, so the
  // id-to-row lookup is exercised too.
  ImageItem b = list.items().at(1);
  b.status = ItemStatus::failed("Não foi possível ler a imagem");
  list.replace(list.rowOf(b.id), b);

  ASSERT_EQ(changed.size(), 1);
  // The top-left and bottom-right indexes of the one signal are both row 1, so the change covers
  // exactly the replaced row.
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 1);
  EXPECT_EQ(reset.size(), 0);
  const QModelIndex row = list.index(1);
  EXPECT_EQ(list.data(row, ItemListModel::StatusRole).toString(), "failed");
  EXPECT_EQ(list.data(row, ItemListModel::MessageRole).toString(), "Não foi possível ler a imagem");
  // Only the last component of the url "/p/b.jpg" is expected here.
  EXPECT_EQ(list.data(row, ItemListModel::FileNameRole).toString(), "b.jpg");
  EXPECT_EQ(list.roleNames().value(ItemListModel::IdRole), "id");
}

TEST(AnItemListModel, removesEndedRowsAndStillFindsTheOthersById) {
  ItemListModel list;
  const QList<ImageItem> items{itemAt("/p/1.jpg", ItemStatus::cancelled()), itemAt("/p/2.jpg"),
                               itemAt("/p/3.jpg", ItemStatus::skipped("x")),
                               itemAt("/p/4.jpg", ItemStatus::cancelled()),
                               itemAt("/p/5.jpg", ItemStatus::working())};
  list.append(items);
  QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);

  // Only the queued and working items are pending, so the rows at 0, 2 and 3 go and rows 1 and 4
  // stay.
  list.removeIf([](const ImageItem& item) { return !item.status.isPending(); });

  ASSERT_EQ(list.rowCount(), 2);
  EXPECT_EQ(removed.size(), 2);  // two runs: 1 and 3–4
  EXPECT_EQ(list.items().at(0).url, "/p/2.jpg");
  EXPECT_EQ(list.items().at(1).url, "/p/5.jpg");
  // The survivors move from rows 1 and 4 to rows 0 and 1, and rowOf must follow them; a removed id
  // gives -1.
  EXPECT_EQ(list.rowOf(items.at(1).id), 0);
  EXPECT_EQ(list.rowOf(items.at(4).id), 1);
  EXPECT_EQ(list.rowOf(items.at(0).id), -1);
}
