/*
 * Gives a session model preferences and a journal inside the benchmark's work folder, then times
 * one batch from addPaths until the session's end carries a report, checking that every photo of
 * the batch finished.
 */
#include "BatchSession.h"

#include <QElapsedTimer>
#include <QTest>
#include <stdexcept>

#include "Batch.h"
#include "Paths.h"

namespace bench {

AppModel::Environment sessionEnvironment(const std::filesystem::path& work) {
  AppModel::Environment environment;
  environment.settings =
      std::make_shared<Platform::SettingsStore>(fromFsPath(work / "settings.json"));
  environment.journalFolder = fromFsPath(work / "journal");
  environment.endDelay = std::chrono::milliseconds(0);
  return environment;
}

double timeBatch(AppModel& model, const std::filesystem::path& photos) {
  QElapsedTimer clock;
  clock.start();
  model.addPaths({fromFsPath(photos)});
  // Waits up to an hour, running the event loop meanwhile.
  if (!QTest::qWaitFor([&] { return model.sessionEnd().report().has_value(); }, 3600 * 1000))
    throw std::runtime_error("the session did not end");
  const double seconds = clock.nsecsElapsed() / 1e9;
  if (model.finishedCount() != batchPhotos) throw std::runtime_error("the session failed a photo");
  return seconds;
}

}  // namespace bench
