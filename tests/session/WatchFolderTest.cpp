#include <fstream>
#include <thread>

#include "SessionFixture.h"

class AWatchedFolder : public SessionTest {
 protected:
  void SetUp() override {
    m_in = m_dir / "in";
    writeFile(m_in / "a.jpg", std::string(50, 'a'));
    m_model = makeModel(environment(writeEncoder(m_dir / "cjxl", "printf x > \"$2\"")));
    // Results land in the watched folder itself.
    m_model->preferences().setCustomFolder(q(m_in));
    m_model->preferences().setUseCustomFolder(true);
    m_model->preferences().setWatchFolder(q(m_in));
  }

  QStringList urls() const {
    QStringList all;
    for (const ImageItem& item : m_model->items()) all.append(item.url);
    return all;
  }

  // Lets `passes` looks at the folder go by (the interval is 100 ms).
  static void passes(int count) { QTest::qWait(count * 100 + 50); }

  std::filesystem::path m_in;
  std::unique_ptr<AppModel> m_model;
};

TEST_F(AWatchedFolder, addsANewPhotoOnlyOnceItsSizeHasSettled) {
  EXPECT_TRUE(m_model->watcher().isWatching());
  writeFile(m_in / "b.jpg", fixtures::tinyPhoto(16));
  writeFile(m_in / "c.txt", "text");
  writeFile(m_in / ".d.jpg", std::string(10, 'd'));
  writeFile(m_in / "sub" / "e.jpg", std::string(10, 'e'));
  writeFile(m_in / "empty.jpg", "");
  passes(1);
  {
    // Still growing between any two looks (a copy in progress): not yet.
    std::jthread copying([file = m_in / "b.jpg"](std::stop_token stop) {
      std::ofstream out(file, std::ios::binary | std::ios::app);
      while (!stop.stop_requested()) {
        out << 'b' << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    QTest::qWait(600);
    EXPECT_TRUE(m_model->items().isEmpty());
  }
  ASSERT_TRUE(waitFor([&] { return !m_model->items().isEmpty(); }, 2000));
  ASSERT_TRUE(waitForReport(*m_model));
  passes(3);
  // a.jpg was there before; the result b.jxl lands in the folder but is no new photo.
  EXPECT_EQ(urls(), QStringList{q(m_in / "b.jpg")});
  EXPECT_TRUE(std::filesystem::exists(m_in / "b.jxl"));
  EXPECT_TRUE(m_model->watcher().seen().contains(q(m_in / "b.jxl")));

  // The empty file waits for content; removed and written again, b.jpg is not taken twice.
  std::filesystem::remove(m_in / "b.jpg");
  writeFile(m_in / "b.jpg", fixtures::tinyPhoto(16));
  writeFile(m_in / "empty.jpg", std::string(10, 'x'));
  ASSERT_TRUE(waitFor([&] { return m_model->items().size() == 2; }, 2000));
  EXPECT_EQ(m_model->items().at(1).url, q(m_in / "empty.jpg"));
  passes(3);
  EXPECT_EQ(m_model->items().size(), 2);
}

TEST_F(AWatchedFolder, forgetsWhatItSawWhenChosenAgainAndStopsWhenCleared) {
  writeFile(m_in / "b.jpg", std::string(10, 'b'));
  passes(1);  // seen once, size noted
  m_model->preferences().setWatchFolder(
      q(m_in));  // the same folder again: b.jpg is now part of the furniture
  passes(3);
  EXPECT_TRUE(m_model->items().isEmpty());

  m_model->preferences().setWatchFolder(std::nullopt);
  EXPECT_FALSE(m_model->watcher().isWatching());
  writeFile(m_in / "c.jpg", std::string(10, 'c'));
  passes(3);
  EXPECT_TRUE(m_model->items().isEmpty());
}
