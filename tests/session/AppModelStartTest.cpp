/*
 * Checks an app model at start-up: its default preferences, and how each assignment is stored in a
 * JSON settings file and read back by the next model. It also checks that assignments never wait
 * on a locked file, how a damaged total is read, and how dialog answers become folders and queued
 * photos. A last test checks the concurrency bound against the processor count. The fixture
 * supplies the temporary directory, environment(), makeModel() and recording dialogs whose answer
 * is returned for each panel.
 */
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSignalSpy>
#include <thread>

#include "JsonSettings.h"
#include "SessionFixture.h"

using JXLConverter::MaxSize;
using JXLConverter::QualityMode;

namespace {

// Reads the file as it is on disk now. Unparsable content gives an empty object, so waitFor loops
// can poll it before the first write.
QJsonObject storedJson(const std::filesystem::path& file) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(file))).object();
}

}  // namespace

class AnAppModelAtStartUp : public SessionTest {
 protected:
  std::filesystem::path settingsFile() const { return m_dir / "settings" / "nimbra.json"; }
};

TEST_F(AnAppModelAtStartUp, hasTheDefaultsWithEmptyPreferencesAndNoWork) {
  auto model = makeModel(environment());
  EXPECT_EQ(model->preferences().mode(), QualityMode::visual);
  EXPECT_EQ(model->preferences().maxSize(), MaxSize::original);
  EXPECT_FALSE(model->preferences().maxEffort());
  EXPECT_FALSE(model->preferences().useCustomFolder());
  EXPECT_FALSE(model->preferences().replaceOriginals());
  EXPECT_TRUE(model->preferences().notifyWhenDone());
  EXPECT_TRUE(model->preferences().dockProgress());
  EXPECT_EQ(model->preferences().lifetimeSaved(), 0);
  EXPECT_EQ(model->preferences().lifetimePhotos(), 0);
  EXPECT_FALSE(model->preferences().watchFolder());
  EXPECT_FALSE(model->watcher().isWatching());
  // With no custom folder and no replacing, output goes to a Resized subfolder beside each photo.
  EXPECT_EQ(model->preferences().destinationLabel(), "Subpasta “Resized”");
  EXPECT_FALSE(model->encoderAvailable());  // no cjxl given
  EXPECT_EQ(model->progress(), 0);
  EXPECT_FALSE(model->isWorking());
  EXPECT_EQ(model->savedFraction(), 0);
  EXPECT_EQ(model->finishedCount(), 0);
}

TEST_F(AnAppModelAtStartUp, storesEveryAssignmentAndReadsItBackNextTime) {
  {
    // The first model runs in its own scope, so it is gone before the second one reads the file
    // back.
    auto model = makeModel(environment(realCjxl()));
    EXPECT_TRUE(model->encoderAvailable());
    model->preferences().setMode(QualityMode::compact);
    model->preferences().setMaxSize(MaxSize::web);
    model->preferences().setNotifyWhenDone(false);
    model->preferences().setCustomFolder(QString("/srv/Fotos otimizadas"));
    model->preferences().setUseCustomFolder(true);
    model->preferences().setLifetimeSaved(1000);
    model->preferences().setLifetimePhotos(3);
    // On the disk soon after, while the model still runs.
    ASSERT_TRUE(
        waitFor([&] { return storedJson(settingsFile()).value("lifetimePhotos").toInt() == 3; }));
    // Mode is stored by name, and maxSize web as its pixel limit 1920.
    const QJsonObject stored = storedJson(settingsFile());
    EXPECT_EQ(stored.value("mode").toString(), "compact");
    EXPECT_EQ(stored.value("maxSize").toInt(), 1920);
    EXPECT_EQ(stored.value("lifetimePhotos").toInt(), 3);
    QSettings raw(q(settingsFile()), Platform::jsonSettingsFormat());
    // Read through the same JSON format, lifetimeSaved comes back as a Double rather than an
    // integer type.
    EXPECT_EQ(raw.value("lifetimeSaved").typeId(), QMetaType::Double);
    EXPECT_EQ(raw.value("lifetimeSaved").toDouble(), 1000.0);
  }
  auto model = makeModel(environment());
  EXPECT_EQ(model->preferences().mode(), QualityMode::compact);
  EXPECT_EQ(model->preferences().maxSize(), MaxSize::web);
  EXPECT_FALSE(model->preferences().notifyWhenDone());
  EXPECT_EQ(model->preferences().customFolder(), QString("/srv/Fotos otimizadas"));
  // The label is the last component of the custom folder's path.
  EXPECT_EQ(model->preferences().destinationLabel(), "Fotos otimizadas");
  EXPECT_EQ(model->preferences().outputFolder("/A/p.jpg"), "/srv/Fotos otimizadas");
  EXPECT_EQ(model->preferences().lifetimeSaved(), 1000);
  EXPECT_EQ(model->preferences().lifetimePhotos(), 3);

  // useCustomFolder stays true here, so outputFolder falls back to the subfolder beside the photo:
  // /A/p.jpg gives /A/Resized.
  model->preferences().setCustomFolder(std::nullopt);
  EXPECT_EQ(model->preferences().outputFolder("/A/p.jpg"),
            "/A/Resized");  // in use, but none chosen
  model->preferences().setReplaceOriginals(true);
  EXPECT_EQ(model->preferences().destinationLabel(), "Substitui os originais");
  // Clearing the folder removes its key from the file rather than writing an empty value.
  EXPECT_TRUE(waitFor([&] { return !storedJson(settingsFile()).contains("customFolder"); }));
}

TEST_F(AnAppModelAtStartUp, neverWaitsForTheSettingsFileAndWritesEveryAssignmentOnceItCan) {
  auto model = makeModel(environment());
  model->preferences().setLifetimePhotos(1);
  ASSERT_TRUE(
      waitFor([&] { return storedJson(settingsFile()).value("lifetimePhotos").toInt() == 1; }));

  // Another writer holds the file for two seconds: the assignments still return at once, and
  // the last one of each reaches the file after it.
  QLockFile held(QString::fromStdString(settingsFile().string() + ".lock"));
  ASSERT_TRUE(held.lock());
  std::thread release([&held] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    held.unlock();
  });
  QElapsedTimer clock;
  clock.start();
  for (int photos = 2; photos <= 5; ++photos) model->preferences().setLifetimePhotos(photos);
  model->preferences().setMode(QualityMode::compact);
  // Under 500 ms for five assignments, with the file still at 1, shows that they returned before
  // any write got past the lock.
  const qint64 assigning = clock.elapsed();
  EXPECT_LT(assigning, 500);
  EXPECT_EQ(storedJson(settingsFile()).value("lifetimePhotos").toInt(), 1);
  release.join();
  // Only the final values must reach the file; whether 2 to 4 were ever written is not checked.
  EXPECT_TRUE(waitFor([&] {
    const QJsonObject stored = storedJson(settingsFile());
    return stored.value("lifetimePhotos").toInt() == 5 &&
           stored.value("mode").toString() == "compact";
  }));
}

TEST_F(AnAppModelAtStartUp, readsADamagedLifetimeTotalAsZero) {
  {
    QSettings raw(q(settingsFile()), Platform::jsonSettingsFormat());
    // 1e300 is far outside any real byte total and must read as 0, while the sound photo count of
    // 4 survives.
    raw.setValue("lifetimeSaved", 1e300);
    raw.setValue("lifetimePhotos", 4);
  }
  auto model = makeModel(environment());
  EXPECT_EQ(model->preferences().lifetimeSaved(), 0);
  EXPECT_EQ(model->preferences().lifetimePhotos(), 4);
}

TEST_F(AnAppModelAtStartUp, asksThroughPanelsAndKeepsWhatWasChosen) {
  auto model = makeModel(environment());
  m_dialogs->answer = {QUrl::fromLocalFile("/srv/out")};
  // The recording dialogs answer at once, so the folder is set and switched on by the time
  // chooseFolder returns.
  model->chooseFolder();
  EXPECT_EQ(model->preferences().customFolder(), QString("/srv/out"));
  EXPECT_TRUE(model->preferences().useCustomFolder());
  ASSERT_EQ(m_dialogs->panels.size(), 1);
  EXPECT_EQ(m_dialogs->panels.at(0).prompt, "Usar esta pasta");
  EXPECT_TRUE(m_dialogs->panels.at(0).canCreateFolders);

  m_dialogs->answer.clear();  // cancelled
  model->chooseWatchFolder();
  // A cancelled watch-folder panel leaves watching off.
  EXPECT_FALSE(model->preferences().watchFolder());
  EXPECT_EQ(m_dialogs->panels.at(1).prompt, "Vigiar esta pasta");

  writeFile(m_dir / "in" / "a.jpg", "x");
  m_dialogs->answer = {QUrl::fromLocalFile(q(m_dir / "in"))};
  model->scheduler().togglePause();  // keep the photo queued
  model->chooseFiles();
  EXPECT_TRUE(m_dialogs->panels.at(2).chooseFiles && m_dialogs->panels.at(2).multiple);
  // The chosen folder is walked off the main thread; its photo joins when the walk is done.
  ASSERT_TRUE(waitFor([&] { return !model->isAdding(); }));
  ASSERT_EQ(model->items().size(), 1);
  EXPECT_EQ(model->items().at(0).url, q(m_dir / "in" / "a.jpg"));
}

// Each row gives a processor count, the conversions allowed at once and the threads per
// conversion. For example, 8 processors give 4 conversions of 2 threads each; from 12 processors
// up, conversions stay at 6, and threads reach 4 at 24.
TEST(TheConcurrencyBound, followsTheProcessorCount) {
  struct Row {
    int processors, conversions, threads;
  };
  for (const Row row :
       {Row{1, 2, 1}, Row{2, 2, 1}, Row{3, 2, 1}, Row{4, 2, 2}, Row{8, 4, 2}, Row{10, 5, 2},
        Row{11, 5, 2}, Row{12, 6, 2}, Row{16, 6, 2}, Row{24, 6, 4}}) {
    SCOPED_TRACE(row.processors);
    const auto bound = Scheduler::concurrencyFor(row.processors);
    EXPECT_EQ(bound.maxConcurrent, row.conversions);
    EXPECT_EQ(bound.threadsPerJob, row.threads);
  }
}
