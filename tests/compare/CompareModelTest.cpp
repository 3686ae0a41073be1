/*
 * Tests CompareModel, which decodes an original photo and its converted result on a shared
 * QThreadPool and exposes the divider position, the zoom flag, the decoded bitmaps and the load
 * state. Each test builds photos with fixtures in a TempDir and often converts them with the cjxl
 * command. It then either checks the model right after construction or waits with waitUntilLoaded
 * until isLoading turns false. The fixture's pool outlives every model, and the last test destroys
 * models while they load to check that a live model still finishes loading.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "CompareModel.h"
#include "Fixtures.h"
#include "TempDir.h"

namespace {

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A photo and its real JPEG XL result.
JXLConverter::ConversionOutput convert(const std::filesystem::path& photo,
                                       const std::filesystem::path& result) {
  // Runs cjxl at distance 1 and effort 3, then returns {result path, photo size, result size}; the
  // second and third fields are what the model reports as the old and new byte counts.
  QProcess cjxl;
  cjxl.start(QStringLiteral("/usr/bin/cjxl"),
             {qpath(photo), qpath(result), QStringLiteral("-d"), QStringLiteral("1"),
              QStringLiteral("-e"), QStringLiteral("3")});
  // EXPECT rather than ASSERT, since this helper returns a value; a failed or timed-out run still
  // returns, and file_size then throws if no result was written.
  EXPECT_TRUE(cjxl.waitForFinished(60'000));
  EXPECT_EQ(cjxl.exitCode(), 0) << cjxl.readAllStandardError().toStdString();
  return {result, std::int64_t(std::filesystem::file_size(photo)),
          std::int64_t(std::filesystem::file_size(result))};
}

fixtures::PhotoTraits sized(int width, int height, std::optional<int> orientation = {}) {
  fixtures::PhotoTraits traits;
  traits.width = width;
  traits.height = height;
  traits.orientation = orientation;
  return traits;
}

bool waitUntilLoaded(const CompareModel& model) {
  // qWaitFor keeps the event loop running, so decode results queued back to the main thread are
  // delivered while it waits; it gives up after 30 s and returns false.
  return QTest::qWaitFor([&] { return !model.isLoading(); }, 30'000);
}

fixtures::Rgb pixel(const JXLConverter::Bitmap& image, int x, int y) {
  // Rows are packed RGBA with no padding: for a 64-pixel-wide image, (2, 2) starts at byte (2 * 64
  // + 2) * 4 = 520.
  const std::size_t at = (std::size_t(y) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

}  // namespace

class AComparison : public testing::Test {
 protected:
  TempDir dir;
  // Outlives the comparisons, whose decodes it runs.
  QThreadPool decoders;
};

TEST_F(AComparison, startsWithTheDividerInTheMiddleAndTheImagesFitted) {
  fixtures::writeJpeg(dir / "p.jpg");
  // The result file need not exist yet: only the state before any decode finishes is checked.
  CompareModel model(qpath(dir / "p.jpg"), {dir / "p.jxl", 100, 50}, decoders);

  EXPECT_EQ(model.split(), 0.5);
  EXPECT_FALSE(model.actualSize());
  EXPECT_TRUE(model.isLoading());
  EXPECT_FALSE(model.loadError());
  EXPECT_EQ(model.pixelSize(), QSizeF(0, 0));
  EXPECT_EQ(model.original(), nullptr);
  EXPECT_EQ(model.outputPath(), qpath(dir / "p.jxl"));
  EXPECT_EQ(model.newBytes(), 50);

  QSignalSpy moved(&model, &CompareModel::splitChanged);
  // Each pair is the value passed to setSplit and the value split() must then hold: values are
  // clamped to [0, 1] and NaN becomes 0.
  for (const auto& [asked, kept] : std::initializer_list<std::pair<double, double>>{
           {0.25, 0.25},
           {1.5, 1.0},
           {-0.5, 0.0},
           {std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
    model.setSplit(asked);
    EXPECT_EQ(model.split(), kept) << asked;
  }
  // Three changes: 0.5 to 0.25, 0.25 to 1.0 and 1.0 to 0.0; NaN yields 0.0 again, so no signal.
  EXPECT_EQ(moved.size(), 3);
  model.setActualSize(true);
  // Reading through property() checks that actualSize is exposed as a Qt property, not only as a
  // C++ getter.
  EXPECT_TRUE(model.property("actualSize").toBool());
}

TEST_F(AComparison, loadsBothImagesUprightWithThePortraitSizeOfARotatedPhoto) {
  // Stored landscape, shown portrait.
  fixtures::writeJpeg(dir / "p.jpg", sized(96, 64, 6));
  const auto output = convert(dir / "p.jpg", dir / "p.jxl");

  CompareModel model(qpath(dir / "p.jpg"), output, decoders);
  QSignalSpy finished(&model, &CompareModel::loadFinished);
  ASSERT_TRUE(waitUntilLoaded(model));

  EXPECT_EQ(finished.size(), 1);
  EXPECT_TRUE(model.isLoaded());
  EXPECT_FALSE(model.loadError());
  // pixelSize is the upright size: the 96 by 64 stored photo with orientation 6 is reported as 64
  // by 96.
  EXPECT_EQ(model.pixelSize(), QSizeF(64, 96));
  ASSERT_NE(model.original(), nullptr);
  ASSERT_NE(model.optimised(), nullptr);
  EXPECT_EQ(model.originalSize(), QSize(64, 96));
  EXPECT_EQ(model.optimisedSize(), QSize(64, 96));
  EXPECT_TRUE(fixtures::isMarker(pixel(*model.original(), 2, 2))) << pixel(*model.original(), 2, 2);
  EXPECT_TRUE(fixtures::isMarker(pixel(*model.optimised(), 2, 2)))
      << pixel(*model.optimised(), 2, 2);
}

TEST_F(AComparison, endsInALoadErrorWhenEitherFileCannotBeDecoded) {
  fixtures::writeJpeg(dir / "p.jpg", sized(40, 30));
  const auto output = convert(dir / "p.jpg", dir / "p.jxl");
  writeFile(dir / "broken.jpg", "not a photo");

  {
    SCOPED_TRACE("the result was deleted after the conversion");
    // The result path is made and removed again, so the model is given a path with no file behind
    // it.
    std::filesystem::copy_file(dir / "p.jxl", dir / "gone.jxl");
    auto deleted = output;
    deleted.output = dir / "gone.jxl";
    std::filesystem::remove(dir / "gone.jxl");
    CompareModel model(qpath(dir / "p.jpg"), deleted, decoders);
    ASSERT_TRUE(waitUntilLoaded(model));
    EXPECT_TRUE(model.loadError());
    EXPECT_FALSE(model.isLoaded());
    EXPECT_NE(model.original(), nullptr);
    EXPECT_EQ(model.optimised(), nullptr);
    // The original still decodes, so its 40 by 30 size is reported even though the load as a whole
    // failed.
    EXPECT_EQ(model.pixelSize(), QSizeF(40, 30));
  }
  {
    SCOPED_TRACE("the original cannot be read");
    CompareModel model(qpath(dir / "broken.jpg"), output, decoders);
    ASSERT_TRUE(waitUntilLoaded(model));
    EXPECT_TRUE(model.loadError());
    EXPECT_EQ(model.original(), nullptr);
    EXPECT_NE(model.optimised(), nullptr);
    EXPECT_EQ(model.pixelSize(), QSizeF(0, 0));
  }
}

TEST_F(AComparison, mayBeDestroyedWhileItLoads) {
  fixtures::writeJpeg(dir / "big.jpg", sized(1600, 1200));
  // The JPEG stands in as its own result; 1 and 1 are only the byte counts, which this test never
  // reads.
  const JXLConverter::ConversionOutput output{dir / "big.jpg", 1, 1};

  for (int i = 0; i < 4; ++i) {
    auto doomed = std::make_unique<CompareModel>(qpath(dir / "big.jpg"), output, decoders);
    // Destroyed straight after construction, while its decodes are still queued or running on the
    // pool.
    doomed.reset();
  }
  // By the time a later comparison of the same files has loaded, and a little after, the
  // doomed loads have handed their results back to the main thread.
  CompareModel survivor(qpath(dir / "big.jpg"), output, decoders);
  ASSERT_TRUE(waitUntilLoaded(survivor));
  // A further half second of events gives any late results from the destroyed models time to
  // arrive.
  QTest::qWait(500);
  EXPECT_TRUE(survivor.isLoaded());
}
