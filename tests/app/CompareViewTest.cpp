// The comparison sheet over a real comparison of a photo and its JPEG XL result, and the
// geometry and texts it works out.
#include <QProcess>

#include "CompareModel.h"
#include "CompareStage.h"
#include "ModelImages.h"
#include "SizeText.h"
#include "ViewFixture.h"

namespace {

struct Tagged {
  qint64 originalBytes;
  qint64 newBytes;
  const char* percent;
};

}  // namespace

class AResultTag : public testing::TestWithParam<Tagged> {};

// The tag reads the new size, two spaces, a true minus sign (U+2212), then the saving rounded to a
// whole percent. 1000 to 875 bytes saves 12.5%, which must come out as 13, not 12.
TEST_P(AResultTag, roundsTheSavingHalfAwayFromZero) {
  const Tagged tagged = GetParam();
  EXPECT_EQ(CompareStage::resultText(tagged.originalBytes, tagged.newBytes),
            fileSizeString(tagged.newBytes) + QStringLiteral("  \u2212") + tagged.percent + "%");
}

// 1000 to 396 bytes saves 60.4% and gives 60. 1000 to 996 saves 0.4% and gives 0. An empty
// original with an empty result must still give 0.
INSTANTIATE_TEST_SUITE_P(Savings, AResultTag,
                         testing::Values(Tagged{1000, 396, "60"}, Tagged{1000, 996, "0"},
                                         Tagged{1000, 875, "13"}, Tagged{0, 0, "0"}));

TEST(CompareStage, placesTheAreaAndTheDivider) {
  // Fitted with 16 points free on every side, keeping the photo's shape.
  const QSizeF wide = CompareStage::fitted({4000, 3000}, {1100, 700});
  // The area is 1100 × 700 less 32 points each way, which is 1068 × 668. A 4:3 photo is limited by
  // the height, so it is 668 high and 668 × 4 / 3 ≈ 890.67 wide.
  EXPECT_DOUBLE_EQ(wide.height(), 668);
  EXPECT_DOUBLE_EQ(wide.width(), 668 * 4000.0 / 3000);
  // An upright 3:4 photo is also limited by the height: 668 high and 668 × 3 / 4 = 501 wide.
  EXPECT_EQ(CompareStage::fitted({3000, 4000}, {1100, 700}), QSizeF(501, 668));
  // An area smaller than the 32-point margin leaves nothing, and the size is held at zero rather
  // than going negative.
  EXPECT_EQ(CompareStage::fitted({4000, 3000}, {20, 20}), QSizeF(0, 0));
  // Pixel for pixel: half the points on a screen of twice the density.
  EXPECT_EQ(CompareStage::actual({4000, 3000}, 2), QSizeF(2000, 1500));
  EXPECT_EQ(CompareStage::actual({4000, 3000}, 1), QSizeF(4000, 3000));

  // Each row gives x, the area's width and the expected split, which is x / width held to [0, 1].
  // So -30 gives 0, 260 of 200 gives 1, and 3 of 0.5 (that is, 6) gives 1.
  for (const auto& [x, width, split] : std::initializer_list<std::tuple<qreal, qreal, double>>{
           {50, 200, 0.25}, {-30, 200, 0}, {260, 200, 1}, {0.5, 1, 0.5}, {3, 0.5, 1}}) {
    EXPECT_EQ(CompareStage::splitAt(x, width), split) << x << " of " << width;
  }

  // Pictures at least as large as the area they fill.
  EXPECT_EQ(CompareStage::shrinkFor({6000, 4000}, {1068, 712}), 4);
  EXPECT_EQ(CompareStage::shrinkFor({6000, 4000}, {3000, 2000}), 2);
  // Halving gives 3000 wide, one short of 3001, so the picture stays whole. An empty area also
  // gives 1.
  EXPECT_EQ(CompareStage::shrinkFor({6000, 4000}, {3001, 10}), 1);
  EXPECT_EQ(CompareStage::shrinkFor({6000, 4000}, {0, 0}), 1);
}

TEST(ModelImages, averagesEachBlockOfAShrunkPictureAndWrapsAWholeOne) {
  // 3 × 2 pixels of one grey each: 10 20 30 / 50 60 70.
  auto bitmap = std::make_shared<JXLConverter::Bitmap>();
  bitmap->width = 3;
  bitmap->height = 2;
  for (int grey : {10, 20, 30, 50, 60, 70})
    bitmap->rgba.insert(bitmap->rgba.end(),
                        {std::uint8_t(grey), std::uint8_t(grey), std::uint8_t(grey), 255});
  // Factor 1 wraps the bitmap's own RGBA bytes without copying, so the image shares the buffer the
  // shared pointer keeps alive.
  const QImage whole = ModelImages::shrunk(bitmap, 1);
  EXPECT_EQ(whole.constBits(), bitmap->rgba.data());
  const QImage half = ModelImages::shrunk(bitmap, 2);
  // Three columns by two rows make blocks of two, rounded up, so the result is 2 × 1.
  ASSERT_EQ(half.size(), QSize(2, 1));
  // The last column's block holds only the pixels that exist.
  EXPECT_EQ(half.pixelColor(0, 0), QColor(35, 35, 35));
  EXPECT_EQ(half.pixelColor(1, 0), QColor(50, 50, 50));
}

class ACompareSheet : public ViewTest {
 protected:
  // A real photo and its real JPEG XL result, as a converted item of the list.
  ImageItem converted(int width = 640, int height = 480) {
    const auto photo = m_dir / "photos/IMG_0042.jpg";
    const auto result = m_dir / "photos/Resized/IMG_0042.jxl";
    writeJpegPhoto(photo, width, height);
    std::filesystem::create_directories(result.parent_path());
    QProcess cjxl;
    cjxl.start(q(realCjxl()), {q(photo), q(result), "-d", "1", "-e", "3"});
    EXPECT_TRUE(cjxl.waitForFinished(60'000));
    EXPECT_EQ(cjxl.exitCode(), 0);
    ImageItem item;
    item.id = QUuid::createUuid();
    item.url = q(photo);
    item.status = ItemStatus::done({result, qint64(std::filesystem::file_size(photo)),
                                    qint64(std::filesystem::file_size(result))});
    return item;
  }

  // This is null while no comparison is open, and the closing test checks for exactly that.
  CompareModel* comparison() { return m_app->windowState().compare(); }
  QQuickWindow* sheet() {
    return m_window->findChild<QQuickWindow*>(QStringLiteral("compareSheet"));
  }
  QQuickItem* part(const char* name) { return qobject_cast<QQuickItem*>(find(name, sheet())); }
  // Returns true once, within 30 s, the comparison exists and has finished decoding, and the sheet
  // window is exposed. The comparison is checked for null first, since it may not exist yet.
  bool loaded() {
    return waitFor([&] { return comparison() && !comparison()->isLoading(); }, 30'000) &&
           QTest::qWaitForWindowExposed(sheet());
  }
  // Maps a point in an item's coordinates into the sheet's scene, which is where QTest delivers
  // the mouse events.
  QPoint at(QQuickItem* item, QPointF point) { return item->mapToScene(point).toPoint(); }
  void clickAt(QQuickItem* item, QPointF point) {
    QTest::mouseClick(sheet(), Qt::LeftButton, {}, at(item, point));
  }
  void click(const char* name) {
    QQuickItem* item = part(name);
    ASSERT_NE(item, nullptr);
    clickAt(item, {item->width() / 2, item->height() / 2});
  }
  // The size of the picture an Image holds.
  QSize picture(QQuickItem* stage, const char* image) {
    auto* found = stage->findChild<QQuickItem*>(QString::fromLatin1(image));
    return found ? found->property("sourceSize").toSize() : QSize();
  }
};

TEST_F(ACompareSheet, turnsFromItsSpinnerToBothPhotosFittedWithTheirSizes) {
  open();
  const ImageItem item = converted();
  const auto& out = *item.status.output();
  m_app->windowState().openCompare(item);
  ASSERT_NE(sheet(), nullptr);
  // Still loading: the photos decode in the background.
  EXPECT_TRUE(part("loadingSpinner")->isVisible());
  EXPECT_FALSE(part("fittedStage")->isVisible());
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(part("loadingSpinner")->isVisible());
  EXPECT_FALSE(part("loadFailure")->isVisible());

  // The sheet opens at 1100 × 780 and cannot shrink below 900 × 640.
  EXPECT_EQ(sheet()->size(), QSize(1100, 780));
  EXPECT_EQ(sheet()->minimumSize(), QSize(900, 640));
  EXPECT_EQ(part("compareFileName")->property("text").toString(), "IMG_0042.jpg");
  EXPECT_EQ(part("originalTag")->property("value").toString(), fileSizeString(out.originalBytes));
  EXPECT_EQ(part("resultTag")->property("value").toString(),
            CompareStage::resultText(out.originalBytes, out.newBytes));

  QQuickItem* stage = part("compareStage");
  QQuickItem* fitted = part("fittedStage");
  EXPECT_TRUE(fitted->isVisible());
  EXPECT_EQ(QSizeF(fitted->width(), fitted->height()),
            CompareStage::fitted({640, 480}, {stage->width(), stage->height()}));
  // Both pictures whole: the stage shows more points than the photo has pixels.
  EXPECT_EQ(picture(fitted, "resultImage"), QSize(640, 480));
  EXPECT_EQ(picture(fitted, "originalImage"), QSize(640, 480));
  // The original covers the left part of the stage up to the split, which starts at 0.5.
  EXPECT_EQ(part("originalLayer")->width(), fitted->width() / 2);
}

TEST_F(ACompareSheet, movesTheDividerToTheClickAndPinsItAtEitherEdge) {
  open();
  m_app->windowState().openCompare(converted());
  ASSERT_TRUE(loaded());
  QQuickItem* fitted = part("fittedStage");
  QQuickItem* slider = part("splitSlider");
  const qreal width = fitted->width();

  // A click a quarter of the way across sets the split to 0.25, give or take one point's share of
  // the width.
  clickAt(fitted, {width / 4, 10});
  EXPECT_NEAR(comparison()->split(), 0.25, 1.0 / width);
  EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), comparison()->split());
  // The divider's x plus one lies within a point of the split position.
  EXPECT_NEAR(part("divider")->x() + 1, width / 4, 1);

  // A drag that leaves the area on either side leaves the divider at that edge.
  QTest::mousePress(sheet(), Qt::LeftButton, {}, at(fitted, {width / 2, 20}));
  QTest::mouseMove(sheet(), at(fitted, {-60, 20}));
  EXPECT_EQ(comparison()->split(), 0.0);
  EXPECT_EQ(part("originalLayer")->width(), 0);
  QTest::mouseMove(sheet(), at(fitted, {width + 60, 20}));
  EXPECT_EQ(comparison()->split(), 1.0);
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, at(fitted, {width + 60, 20}));
  EXPECT_EQ(part("originalLayer")->width(), width);

  // The slider writes the same split.
  clickAt(slider, {slider->width() / 2, slider->height() / 2});
  EXPECT_NEAR(comparison()->split(), 0.5, 0.05);
  EXPECT_NEAR(part("divider")->x() + 1, width * comparison()->split(), 1);
}

TEST_F(ACompareSheet, keepsTheSplitBetweenFittedAndPixelForPixel) {
  open();
  m_app->windowState().openCompare(converted(2400, 1600));
  ASSERT_TRUE(loaded());
  comparison()->setSplit(0.3);
  // The fitted view holds the 2400 × 1600 photo shrunk by 2, that is 1200 × 800.
  EXPECT_EQ(picture(part("fittedStage"), "originalImage"), QSize(1200, 800));

  // Switching between the two views leaves the split at 0.3.
  click("actualSizeSegment");
  EXPECT_TRUE(comparison()->actualSize());
  EXPECT_EQ(comparison()->split(), 0.3);
  EXPECT_FALSE(part("fittedStage")->isVisible());
  QQuickItem* actual = part("actualStage");
  EXPECT_TRUE(actual->isVisible());
  const qreal ratio = sheet()->devicePixelRatio();
  // In pixel-for-pixel view, the stage is the photo's pixels divided by the screen's pixel ratio,
  // and the picture is the whole 2400 × 1600.
  EXPECT_EQ(QSizeF(actual->width(), actual->height()), QSizeF(2400 / ratio, 1600 / ratio));
  EXPECT_EQ(picture(actual, "originalImage"), QSize(2400, 1600));
  // Larger than the stage: it scrolls.
  auto* scroller = part("actualSizeScroller");
  // Content wider than the scroller means the photo can be scrolled.
  EXPECT_GT(scroller->property("contentWidth").toReal(), scroller->width());

  click("fitSegment");
  EXPECT_FALSE(comparison()->actualSize());
  EXPECT_EQ(comparison()->split(), 0.3);
  EXPECT_TRUE(part("fittedStage")->isVisible());
}

TEST_F(ACompareSheet, tellsWhenAPhotoCannotBeOpenedAndStillShowsTheResult) {
  open();
  const ImageItem item = converted();
  // The result is removed before opening, so decoding it fails and the comparison reports a load
  // error in place of the stage.
  const auto result = item.status.output()->output;
  std::filesystem::remove(result);
  m_app->windowState().openCompare(item);
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(comparison()->loadError());
  EXPECT_TRUE(part("loadFailure")->isVisible());
  EXPECT_FALSE(part("loadingSpinner")->isVisible());
  EXPECT_FALSE(part("fittedStage")->isVisible());

  // The footer still works.
  click("actualSizeSegment");
  EXPECT_TRUE(comparison()->actualSize());
  EXPECT_FALSE(part("actualStage")->isVisible());
  click("revealResultButton");
  EXPECT_EQ(m_workspace->shown, QList<QList<QUrl>>({{QUrl::fromLocalFile(q(result))}}));
}

TEST_F(ACompareSheet, closesByItsButtonReturnEscapeAndTheWindowManager) {
  open();
  const ImageItem item = converted();
  // Each way of closing is tried on a freshly opened sheet: the close button, Return, Escape, and
  // a close from the window system.
  const std::vector<std::function<void()>> ways{
      [&] { click("closeCompareButton"); },
      [&] { QTest::keyClick(sheet(), Qt::Key_Return); },
      [&] { QTest::keyClick(sheet(), Qt::Key_Escape); },
      [&] { sheet()->close(); },
  };
  for (std::size_t way = 0; way < ways.size(); ++way) {
    m_app->windowState().openCompare(item);
    ASSERT_TRUE(loaded());
    sheet()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
    ways[way]();
    // Closing clears the comparison at once, but the sheet window goes away later. So the loop
    // waits up to 3 s before opening again, or the next sheet() could find the old window.
    EXPECT_EQ(m_app->windowState().compare(), nullptr) << "way " << way;
    ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }, 3000));
  }
}
