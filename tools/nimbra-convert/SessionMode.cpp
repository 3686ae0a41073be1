#include "SessionMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "AppModel.h"
#include "FreedesktopTrash.h"
#include "Paths.h"
#include "UnfinishedWork.h"

namespace {

// Runs the event loop until the session that is under way has ended with its report.
void untilTheSessionEnds(AppModel& model) {
  if (!model.isWorking() && model.sessionEnd().report()) return;
  QEventLoop loop;
  QObject::connect(&model.sessionEnd(), &SessionEnd::reportChanged, &loop, [&model, &loop] {
    if (model.sessionEnd().report()) loop.quit();
  });
  loop.exec();
}

}  // namespace

bool runSessionMode(const Invocation& invocation, const QStringList& paths, Output& output,
                    StopSignals& stop) {
  // Whatever an earlier run left in flight is settled before anything else happens.
  resolveUnfinishedWork();

  // The preferences of this one run, never the user's own.
  QTemporaryDir preferences(QDir::tempPath() + QStringLiteral("/nimbra-convert-XXXXXX"));
  if (!preferences.isValid()) return false;
  AppModel::Environment environment;
  environment.settings = std::make_shared<Platform::SettingsStore>(
      preferences.filePath(QStringLiteral("nimbra.json")));
  if (invocation.replaceOriginals)
    environment.services.trash = std::make_shared<Platform::FreedesktopTrash>();
  // Nobody waits for a window here: the report follows the last photo at once, and no preview
  // or backdrop picture is decoded for it.
  environment.endDelay = std::chrono::milliseconds(0);
  environment.previews = false;

  AppModel model(std::move(environment));
  model.preferences().setMode(invocation.mode);
  model.preferences().setMaxSize(invocation.maxSize);
  model.preferences().setMaxEffort(invocation.maxEffort);
  model.preferences().setReplaceOriginals(invocation.replaceOriginals);
  if (invocation.customFolder) {
    model.preferences().setCustomFolder(
        QDir::current().absoluteFilePath(fromFsPath(*invocation.customFolder)));
    model.preferences().setUseCustomFolder(true);
  }

  // Only the last session's photos are written.
  const bool reprocessing = invocation.reprocessMode.has_value();
  bool writing = !reprocessing;
  QObject::connect(&model, &AppModel::itemsChanged, &model, [&] {
    if (writing) {
      output.update(model.items());
    } else {
      output.follow(model.items());
    }
  });
  QObject::connect(&stop, &StopSignals::stopRequested, &model,
                   [&model] { model.scheduler().cancelAll(); });

  if (stop.signal() == 0) model.addPaths(paths);
  if (!model.items().isEmpty()) {
    if (stop.signal() != 0) model.scheduler().cancelAll();
    untilTheSessionEnds(model);
    if (reprocessing && stop.signal() == 0) {
      model.sessionEnd().clearReport();
      model.preferences().setMode(*invocation.reprocessMode);
      output.restart();
      writing = true;
      model.reprocess();
      if (model.isWorking()) untilTheSessionEnds(model);
    }
  }

  const QList<ImageItem>& items = model.items();
  // A reprocessing with nothing left to convert again reports the list as it stands.
  const auto& ended = model.sessionEnd().report();
  const SessionReport report = ended ? *ended : SessionReport(QUuid(), items);
  output.finish(items, report, !items.isEmpty(), stop.signal() != 0);
  return true;
}
