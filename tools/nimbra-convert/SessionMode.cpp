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
  if (!model.isWorking() && model.report()) return;
  QEventLoop loop;
  QObject::connect(&model, &AppModel::reportChanged, &loop, [&model, &loop] {
    if (model.report()) loop.quit();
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
  environment.settings =
      std::make_shared<Platform::SettingsStore>(preferences.filePath(QStringLiteral("nimbra.json")));
  if (invocation.replaceOriginals)
    environment.services.trash = std::make_shared<Platform::FreedesktopTrash>();
  // Nobody waits for a window here: the report follows the last photo at once.
  environment.endDelay = std::chrono::milliseconds(0);

  AppModel model(std::move(environment));
  model.setMode(invocation.mode);
  model.setMaxSize(invocation.maxSize);
  model.setMaxEffort(invocation.maxEffort);
  model.setReplaceOriginals(invocation.replaceOriginals);
  if (invocation.customFolder) {
    model.setCustomFolder(QDir::current().absoluteFilePath(fromFsPath(*invocation.customFolder)));
    model.setUseCustomFolder(true);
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
  QObject::connect(&stop, &StopSignals::stopRequested, &model, [&model] { model.cancelAll(); });

  if (stop.signal() == 0) model.addPaths(paths);
  if (!model.items().isEmpty()) {
    if (stop.signal() != 0) model.cancelAll();
    untilTheSessionEnds(model);
    if (reprocessing && stop.signal() == 0) {
      model.clearReport();
      model.setMode(*invocation.reprocessMode);
      output.restart();
      writing = true;
      model.reprocess();
      if (model.isWorking()) untilTheSessionEnds(model);
    }
  }

  const QList<ImageItem>& items = model.items();
  // A reprocessing with nothing left to convert again reports the list as it stands.
  const SessionReport report = model.report() ? *model.report() : SessionReport(QUuid(), items);
  output.finish(items, report, !items.isEmpty(), stop.signal() != 0);
  return true;
}
