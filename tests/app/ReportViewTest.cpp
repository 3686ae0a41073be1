// The report sheet as a person meets it at the end of a session, over the real session model.
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>

#include "ReportRows.h"
#include "ViewFixture.h"

using JXLConverter::ConversionOutput;

namespace {

// A report item with a fresh id, the given path and status, visual mode and an output folder
// beside the photo; for "/p/a.jpg" the folder is "/p/Resized".
ImageItem reported(const QString& path, ItemStatus status) {
  ImageItem item;
  item.id = QUuid::createUuid();
  item.url = path;
  item.status = std::move(status);
  item.mode = JXLConverter::QualityMode::visual;
  item.outputFolder = QFileInfo(path).path() + QStringLiteral("/Resized");
  return item;
}

// A converted item whose result is "<folder>/Resized/<base>.jxl", with completeBaseName dropping
// only the last suffix: "/p/IMG_1.jpg" gives "/p/Resized/IMG_1.jxl", at 4,000,000 bytes before and
// 1,000,000 after by default.
ImageItem smaller(const QString& path, qint64 before = 4'000'000, qint64 after = 1'000'000) {
  const QFileInfo photo(path);
  const QString result = photo.path() + "/Resized/" + photo.completeBaseName() + ".jxl";
  return reported(path, ItemStatus::done({toFsPath(result), before, after}));
}

// Each report gets a new id, so two reports built from the same items still differ.
SessionReport reportOf(QList<ImageItem> items) {
  return SessionReport(QUuid::createUuid(), std::move(items));
}

}  // namespace

class AReportSheet : public ViewTest {
 protected:
  void show(const SessionReport& report) {
    // Putting a report into the window state is what brings up the sheet.
    m_app->windowState().setReportValue(QVariant::fromValue(report));
  }

  QQuickWindow* sheet() {
    // The sheet is found among the main window's children by name, which gives nullptr once it has
    // closed.
    return m_window->findChild<QQuickWindow*>(QStringLiteral("reportSheet"));
  }
  QObject* part(const char* name) { return find(name, sheet()); }
  QString partText(const char* name) {
    QObject* found = part(name);
    return found ? found->property("text").toString() : QString();
  }
  // The file rows or group headings of the list's rows that exist now (those in view and
  // about to be); rows set aside for reuse do not count.
  QList<QQuickItem*> made(const char* name) {
    // Walks every index of the report list; itemAtIndex gives null for rows not instantiated, and
    // those are skipped, then the visible children with the given object name are kept.
    QList<QQuickItem*> found;
    auto* list = qobject_cast<QQuickItem*>(part("reportFiles"));
    if (!list) return found;
    for (int row = 0; row < list->property("count").toInt(); ++row) {
      QQuickItem* item = nullptr;
      QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                Q_ARG(int, row));
      if (!item) continue;
      for (QQuickItem* child : item->childItems())
        if (child->objectName() == QLatin1String(name) && child->isVisible()) found.append(child);
    }
    return found;
  }
  QStringList headings() {
    QStringList titles;
    for (QQuickItem* heading : made("fileSection"))
      titles.append(heading->property("title").toString());
    return titles;
  }
  QStringList lineNames() {
    QStringList names;
    for (QQuickItem* line : made("fileLine")) names.append(line->property("name").toString());
    return names;
  }
  // A press and release in the middle of the item, as a person clicks it.
  void click(QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The click goes to the item's own window at its centre in scene coordinates.
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
  }
  bool settled() {
    QQuickWindow* window = sheet();
    return window && QTest::qWaitForWindowExposed(window);
  }
};

TEST_F(AReportSheet, showsARealSessionWithItsSmallerAndFailedGroupsOpen) {
  writeJpegPhoto(m_dir / "photos/a.jpg", 640, 480);
  writeJpegPhoto(m_dir / "photos/b.jpg", 640, 480);
  // A file that is not an image, so the session ends with a failed group.
  writeFile(m_dir / "photos/c.jpg", "not a photo");
  open();
  m_model->addPaths({q(m_dir / "photos")});
  ASSERT_TRUE(waitForReport(*m_model));
  ASSERT_TRUE(settled());
  // A reference into the model's report, used only until the sheet is closed with Return.
  const SessionReport& report = *m_model->sessionEnd().report();

  // Minimum and maximum equal the size, so the sheet cannot be resized.
  EXPECT_EQ(sheet()->size(), QSize(460, 640));
  EXPECT_EQ(sheet()->minimumSize(), QSize(460, 640));
  EXPECT_EQ(sheet()->maximumSize(), QSize(460, 640));
  EXPECT_EQ(partText("reportTitle"), "Esta sessão · 3 fotos");
  EXPECT_EQ(partText("modeValue"), report.modeLabel());
  EXPECT_EQ(partText("folderLink"), "Resized");
  EXPECT_EQ(part("folderLink")->property("tooltip").toString(), q(m_dir / "photos/Resized"));
  EXPECT_EQ(partText("photoCount"), "3");
  EXPECT_EQ(partText("beforeValue"), report.beforeText());
  EXPECT_EQ(partText("afterValue"), report.afterText());
  EXPECT_EQ(partText("savedValue"), report.savedText());
  EXPECT_EQ(partText("savedPercent"), QString::number(report.savedPercent()) + "%");

  // Only groups with photos appear, the smaller group before the failed one; both start open, so
  // all three files are listed.
  EXPECT_EQ(headings(), QStringList({"Mais pequenas", "Com erro"}));
  EXPECT_EQ(lineNames(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  for (QQuickItem* line : made("fileLine")) {
    const bool failed = line->property("name") == "c.jpg";
    EXPECT_EQ(line->property("isError").toBool(), failed);
    auto* detail = line->findChild<QObject*>(QStringLiteral("fileDetail"));
    // Failures in orange, sizes in the secondary colour.
    EXPECT_EQ(detail->property("color").value<QColor>() == QColor("#ff9f0a"), failed);
  }

  // Folding a group takes it out of the model's open groups and its files out of the list.
  click(made("fileSection").first());
  // Folding the first heading, "Mais pequenas", leaves only "Com erro" open in the window state,
  // and only c.jpg remains listed.
  EXPECT_EQ(m_app->windowState().expandedSections(), QStringList({"Com erro"}));
  EXPECT_TRUE(waitFor([&] { return lineNames() == QStringList({"c.jpg"}); }, 3000));

  QList<QUrl> results;
  // The expected files are the converted outputs in the report's order, shown in a single call.
  for (const auto& converted : report.converted())
    results.append(QUrl::fromLocalFile(q(converted.out.output)));
  click(part("showFilesButton"));
  EXPECT_EQ(m_workspace->shown, QList<QList<QUrl>>({results}));
  click(part("folderLink"));
  EXPECT_EQ(m_workspace->opened, QList<QUrl>({QUrl::fromLocalFile(q(m_dir / "photos/Resized"))}));

  // The clipboard is set to other text first, so the check shows the button copied the report.
  QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
  click(part("copyDetailsButton"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), report.plainText());

  // Return presses "Fechar".
  sheet()->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
  QTest::keyClick(sheet(), Qt::Key_Return);
  EXPECT_FALSE(m_model->sessionEnd().report().has_value());
  EXPECT_TRUE(waitFor([&] { return sheet() == nullptr; }, 3000));
}

TEST_F(AReportSheet, titlesOnePhotoAndManyPhotosApart) {
  open();
  // The "%1" in the path is filled with each photo's index.
  const QString photo = q(m_dir / "photos/IMG_%1.jpg");
  for (const auto& [count, title] : std::initializer_list<std::pair<int, const char*>>{
           {1, "Esta sessão · 1 foto"}, {7, "Esta sessão · 7 fotos"}}) {
    QList<ImageItem> items;
    for (int i = 0; i < count; ++i) items.append(smaller(photo.arg(i)));
    // A newer report takes the place of the one on show.
    show(reportOf(items));
    ASSERT_TRUE(settled());
    EXPECT_EQ(partText("reportTitle"), title);
    EXPECT_EQ(partText("photoCount"), QString::number(count));
  }
}

TEST_F(AReportSheet, listsOnlyGroupsWithPhotosAndOpensThemAsTheModelSays) {
  open();
  // Sixty "x" characters make a name long enough to be truncated in the row.
  const QString longName = QString(60, 'x') + "-the-end.jpg";
  show(reportOf({
      reported(q(m_dir / "b.jpg"), ItemStatus::cancelled()),
      reported(q(m_dir / longName.toStdString()), ItemStatus::skipped("Já está otimizada")),
      reported(q(m_dir / "c.jpg"), ItemStatus::failed("Não foi possível ler a imagem")),
  }));
  ASSERT_TRUE(settled());
  // Nothing converted: no smaller group, nothing to show, nothing saved.
  EXPECT_FALSE(part("showFilesButton")->property("enabled").toBool());
  EXPECT_EQ(partText("savedPercent"), "0%");
  // The cancelled b.jpg brings no heading of its own: only the skipped and failed groups appear.
  EXPECT_EQ(headings(), QStringList({"Já otimizadas", "Com erro"}));
  // A model that starts afresh has only "Mais pequenas" open.
  EXPECT_EQ(lineNames(), QStringList());

  m_app->windowState().setExpandedSections({"Já otimizadas", "Com erro"});
  ASSERT_TRUE(waitFor([&] { return lineNames().size() == 2; }, 3000));
  // The skipped file is listed before the failed one, following the order of the headings.
  EXPECT_EQ(lineNames(), QStringList({longName, "c.jpg"}));
  QQuickItem* skippedLine = made("fileLine").first();
  auto* name = skippedLine->findChild<QObject*>(QStringLiteral("fileName"));
  auto* detail = skippedLine->findChild<QObject*>(QStringLiteral("fileDetail"));
  EXPECT_EQ(detail->property("text").toString(), "mantida a original");
  // The name gives way; the detail keeps its whole text.
  EXPECT_TRUE(name->property("truncated").toBool());
  EXPECT_FALSE(detail->property("truncated").toBool());
}

TEST_F(AReportSheet, makesOnlyTheRowsInViewOfAReportOfThousands) {
  open();
  QList<ImageItem> items;
  for (int i = 0; i < 5000; ++i) items.append(smaller(q(m_dir / "photos/IMG_%1.jpg").arg(i)));
  show(reportOf(items));
  ASSERT_TRUE(settled());
  const int lines = int(made("fileLine").size());
  // Between 5 and 60 instantiated lines out of 5000 shows only the rows near the view are made.
  EXPECT_GT(lines, 5);
  EXPECT_LT(lines, 60);
  auto* list = qobject_cast<QQuickItem*>(part("reportFiles"));
  // 5001 rows: one group heading and the 5000 files under it.
  EXPECT_EQ(list->property("count").toInt(), 5001);
}

TEST_F(AReportSheet, clearsTheReportHoweverItCloses) {
  open();
  const SessionReport report = reportOf({smaller(q(m_dir / "a.jpg"))});
  // Three ways out: the close button, Escape, and closing the window directly; each must clear the
  // report, and the report is shown again before each.
  const std::vector<std::function<void()>> ways{
      [&] { click(part("closeReportButton")); },
      [&] { QTest::keyClick(sheet(), Qt::Key_Escape); },
      [&] { sheet()->close(); },
  };
  for (std::size_t way = 0; way < ways.size(); ++way) {
    show(report);
    ASSERT_TRUE(settled());
    sheet()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
    ways[way]();
    // The failing way is reported by its index.
    EXPECT_FALSE(m_model->sessionEnd().report().has_value()) << "way " << way;
    ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }, 3000));
  }
}

TEST(ReportRows, foldsAndOpensGroupsAsAConsistentList) {
  ReportRows rows;
  // The tester checks the model's invariants on each change and stops the test at the first
  // breach.
  QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const SessionReport report = reportOf({
      smaller("/p/a.jpg"),
      smaller("/p/b.jpg"),
      reported("/p/c.jpg", ItemStatus::skipped("x")),
      reported("/p/d.jpg", ItemStatus::failed("Falhou")),
  });
  // Smaller and failed groups open, skipped closed: the smaller heading, a.jpg, b.jpg, the skipped
  // heading, the failed heading and d.jpg make six rows, and headings carry an empty name.
  rows.show(report, {"Mais pequenas", "Com erro"});
  auto column = [&](ReportRows::Role role) {
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
      values.append(rows.data(rows.index(row), role).toString());
    return values;
  };
  EXPECT_EQ(column(ReportRows::KindRole),
            QStringList({"group", "file", "file", "group", "group", "file"}));
  EXPECT_EQ(column(ReportRows::NameRole), QStringList({"", "a.jpg", "b.jpg", "", "", "d.jpg"}));
  EXPECT_EQ(rows.data(rows.index(5), ReportRows::DetailRole).toString(), "Falhou");

  rows.setExpanded({"Já otimizadas"});
  // With only "Já otimizadas" open, the rows are the three headings with c.jpg under the second;
  // the expanded column reads false, true, true, false, the c.jpg row giving true as well.
  EXPECT_EQ(column(ReportRows::NameRole), QStringList({"", "", "c.jpg", ""}));
  EXPECT_EQ(column(ReportRows::ExpandedRole), QStringList({"false", "true", "true", "false"}));
  rows.setExpanded({"Mais pequenas", "Já otimizadas", "Com erro"});
  // With all three open: three headings and four files make 7 rows.
  EXPECT_EQ(rows.rowCount(), 7);
}
