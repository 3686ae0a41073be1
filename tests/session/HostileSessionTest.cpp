#include <chrono>
#include <map>

#include "HostileFiles.h"
#include "MemoryModel.h"
#include "PeakMemory.h"
#include "SessionFixture.h"

// Files from anywhere, dropped together with a photo of a 100-megapixel camera, with the real
// encoders and this machine's memory: every hostile file ends failed with a message of its own
// within seconds, the photo converts, and neither Nimbra nor an encoder grows beyond what the
// memory model foresees for that photo.
TEST_F(SessionTest, ofHostileFilesFailsEachAtOnceAndStillConvertsALargePhoto) {
  const auto folder = m_dir / "downloads";
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> hostileFiles;
  for (const auto& file : hostile::pixelBombs())
    hostileFiles.push_back(hostile::write(folder, file));
  for (const auto& file : hostile::impostors())
    hostileFiles.push_back(hostile::write(folder, file));
  const auto large = folder / "camera.jpg";
  writeJpegPhoto(large, 12000, 8400);

  auto env = environment();
  env.encoders = JXLConverter::installedEncoders();
  auto model = makeModel(std::move(env));
  model->preferences().setMaxSize(JXLConverter::MaxSize::web);
  const std::int64_t foreseen =
      JXLConverter::conversionMemory(
          large, {.threads = model->scheduler().threadsPerJob(), .maxPixels = 1920})
          .value()
          .peak;
  ASSERT_LE(foreseen, model->scheduler().memoryBudget());
  // When each photo was first seen working, and ended.
  using Clock = std::chrono::steady_clock;
  std::map<QString, Clock::time_point> began, ended;
  QObject::connect(model.get(), &AppModel::itemsChanged, [&] {
    const auto now = Clock::now();
    for (const ImageItem& item : model->items()) {
      if (item.status.kind() == ItemKind::queued) continue;
      began.try_emplace(item.url, now);
      if (!item.status.isPending()) ended.try_emplace(item.url, now);
    }
  });
  const std::int64_t residentBefore = peak::resident();

  model->addPaths({q(folder)});
  ASSERT_TRUE(waitForReport(*model, 240'000));

  const ImageItem* converted = nullptr;
  for (const ImageItem& item : model->items()) {
    SCOPED_TRACE(item.url.toStdString());
    if (item.url == q(large)) {
      converted = &item;
      continue;
    }
    EXPECT_EQ(item.status.kind(), ItemKind::failed);
    EXPECT_FALSE(item.status.message().isEmpty());
    ASSERT_TRUE(ended.contains(item.url));
    EXPECT_LT(ended[item.url] - began[item.url], std::chrono::seconds(5));
  }
  ASSERT_TRUE(converted);
  ASSERT_EQ(converted->status.kind(), ItemKind::done) << converted->status.message().toStdString();
  EXPECT_EQ(fixtures::pixelSize(converted->status.output()->output),
            (fixtures::PixelSize{1920, 1344}));
  EXPECT_EQ(model->items().size(), int(hostileFiles.size()) + 1);
  EXPECT_FALSE(std::filesystem::exists(folder / hostile::scriptOutput));

  // Nimbra grows by no more than the conversion foresaw, with room for the spread of real photos
  // around the model's line; the encoder stays within the hard limit it ran under.
  EXPECT_LT(peak::resident() - residentBefore, foreseen + foreseen / 2);
  const JXLConverter::EncoderJob encoderJob{.threads = model->scheduler().threadsPerJob(),
                                            .pixels = 1920 * 1344};
  EXPECT_LT(peak::childResident(),
            JXLConverter::encoderMemoryLimit(encoderJob, model->scheduler().memoryBudget()));
}
