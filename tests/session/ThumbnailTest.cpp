/*
 * Checks background preview decoding. The scheduler is paused so no conversion runs, and the model
 * decodes a thumbnail for each readable photo through a gate whose active() count is sampled. A
 * 400×300 photo becomes a 120×90 RGBA preview. The second test checks that previews that finish
 * after the list has been cleared do not bring items back.
 */
#include <QElapsedTimer>

#include "SessionFixture.h"

class Previews : public SessionTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i)
      writeJpegPhoto(m_dir / "photos" / ("p" + std::to_string(i) + ".jpg"), 400, 300);
    writeFile(m_dir / "photos" / "unreadable.jpg", "not a photo");
    m_model = makeModel(environment());
    m_model->scheduler().togglePause();  // previews only
  }
  std::unique_ptr<AppModel> m_model;
};

TEST_F(Previews, areDecodedAtMostFourAtOnceAndOnlyForReadablePhotos) {
  m_model->addPaths({q(m_dir / "photos")});
  int mostAtOnce = 0;
  const auto allMade = [&] {
    // The gate's count is sampled on every check, so the highest concurrency seen is kept.
    mostAtOnce = std::max(mostAtOnce, m_model->thumbnailGate().active());
    return std::count_if(m_model->items().begin(), m_model->items().end(),
                         [](const ImageItem& item) { return item.thumbnail != nullptr; }) == 10;
  };
  // Looks as often as it can rather than every few milliseconds: ten small previews take only a
  // few, and a look between two of them could see none under way.
  QElapsedTimer clock;
  clock.start();
  while (!allMade() && clock.elapsed() < 30000) QCoreApplication::processEvents();
  ASSERT_TRUE(allMade());
  EXPECT_LE(mostAtOnce, 4);
  // At least one sample must have caught a decode under way, or the limit check above would prove
  // nothing.
  EXPECT_GE(mostAtOnce, 1);
  // Waiting until the gate is idle ensures the unreadable file's decode attempt has finished
  // before its missing preview is checked.
  ASSERT_TRUE(waitFor([&] { return m_model->thumbnailGate().active() == 0; }));
  for (const ImageItem& item : m_model->items()) {
    if (item.url.endsWith("unreadable.jpg")) {
      EXPECT_FALSE(item.thumbnail);
    } else {
      ASSERT_TRUE(item.thumbnail);
      EXPECT_EQ(item.thumbnail->width, 120);
      EXPECT_EQ(item.thumbnail->height, 90);
      // Four bytes per pixel: 120 × 90 × 4 = 43,200.
      EXPECT_EQ(item.thumbnail->rgba.size(), 120u * 90u * 4u);
    }
  }
}

TEST_F(Previews, thatArriveAfterTheListWasClearedChangeNothing) {
  m_model->addPaths({q(m_dir / "photos")});
  // Cancelling marks the queued items as ended, so clearFinished can remove every item while
  // decodes are still under way.
  m_model->scheduler().cancelAll();
  m_model->clearFinished();
  ASSERT_TRUE(m_model->items().isEmpty());
  ASSERT_TRUE(waitFor([&] { return m_model->thumbnailGate().active() == 0; }));
  // Gives any preview callbacks still queued after the gate went idle a moment to run.
  QTest::qWait(50);
  EXPECT_TRUE(m_model->items().isEmpty());
}
