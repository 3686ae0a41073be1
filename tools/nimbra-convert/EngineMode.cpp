/*
 * Converts the photos one after another on a worker jthread while the calling thread runs a Qt
 * event loop. The photo list is first expanded from `paths` and each photo is kept once. The
 * worker never touches `items`: it posts each status change to `receiver`, so every write to
 * `items` and every call to `output.update` happens on the calling thread, in the order the worker
 * posted them. A stop request stops the worker's token, which ends the loop between photos and is
 * also handed to `convert`. After the loop quits and the worker joins, late results are delivered,
 * items still pending are marked cancelled, and `output` is finished with a fresh session report.
 */
#include "EngineMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <set>
#include <thread>

#include "AppModel.h"
#include "Converter.h"
#include "OutputNames.h"
#include "Paths.h"
#include "PhotoFiles.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

// The error cases are tested in this order, so a cancellation becomes cancelled before the
// not-smaller test can make it skipped. Any other error becomes failed, carrying both the
// described message and the failure detail.
ItemStatus statusOf(const Expected<ConversionOutput>& result) {
  if (result) return ItemStatus::done(result.value());
  const Error& error = result.error();
  if (isCancellation(error)) return ItemStatus::cancelled();
  const QString message = QString::fromStdString(describe(error));
  if (isNotSmaller(error)) return ItemStatus::skipped(message);
  return ItemStatus::failed(message, QString::fromStdString(failureDetail(error)));
}

}  // namespace

// The budget is the product of the two numbers the scheduler gives for this machine's ideal thread
// count; for example, 3 concurrent jobs of 2 threads each give 6.
int applicationThreadBudget() {
  const auto bound = Scheduler::concurrencyFor(QThread::idealThreadCount());
  return bound.maxConcurrent * bound.threadsPerJob;
}

void runEngineMode(const Invocation& invocation, const QStringList& paths, Output& output,
                   StopSignals& stop) {
  // Made absolute against the current folder, so every item and the destination name the same
  // folder even if the current folder changes later.
  const QString folder = QDir::current().absoluteFilePath(fromFsPath(invocation.outFolder));
  QList<ImageItem> items;
  QSet<QString> listed;
  for (const QString& photo : expandPhotos(paths)) {
    // The first occurrence keeps its place, so a photo named outright and also reached through a
    // folder is converted once.
    if (listed.contains(photo)) continue;
    listed.insert(photo);
    ImageItem item;
    item.id = QUuid::createUuid();
    item.url = photo;
    item.originalBytes = sizeOf(photo);
    item.mode = invocation.mode;
    item.maxSize = invocation.maxSize;
    item.outputFolder = folder;
    items.append(item);
  }

  // Shared by every photo; when --threads was not given, one conversion at a time gets the whole
  // application budget.
  const ConvertOptions options{
      .mode = invocation.mode,
      .effort = invocation.effort,
      .threads = invocation.threads.value_or(applicationThreadBudget()),
      .maxPixels = pixels(invocation.maxSize),
      .overwrite = invocation.overwrite,
  };
  const fs::path destination = toFsPath(folder);
  QStringList photos;
  // Copied out and captured by value, so the worker reads only its own list while this thread
  // writes `items`.
  for (const ImageItem& item : items) photos.append(item.url);

  QObject receiver;
  QEventLoop loop;
  // The photos convert on a thread of their own, so that the event loop hears a stop request
  // while an encoder runs; each result comes back to this thread.
  std::jthread worker([&, photos](std::stop_token stopToken) {
    // Two photos of one name from different folders: the second never replaces the result this
    // run made for the first, but takes the next free name beside it.
    std::set<fs::path> made;
    // The token is checked before each photo, so a stop that lands mid-conversion leaves the rest
    // unstarted and pending.
    for (qsizetype row = 0; row < photos.size() && !stopToken.stop_requested(); ++row) {
      const fs::path photo = toFsPath(photos.at(row));
      ConvertOptions these = options;
      // `made` holds the paths this run actually wrote, taken from each result, so only a name
      // collision within this run turns overwrite off.
      if (made.contains(usualOutputURL(destination, photo, fileExtension(options.mode))))
        these.overwrite = false;
      // Posted to `receiver`, which lives on the calling thread, so the lambda runs there once the
      // event loop takes it; `row` is captured by value.
      QMetaObject::invokeMethod(&receiver, [&items, &output, row] {
        items[row].status = ItemStatus::working();
        output.update(items);
      });
      const auto result = convert(photo, destination, these, stopToken);
      if (result) made.insert(result.value().output);
      // The status is computed on the worker and carried by value, so nothing of `result` is
      // shared between threads.
      QMetaObject::invokeMethod(&receiver, [&items, &output, row, status = statusOf(result)] {
        items[row].status = status;
        output.update(items);
      });
    }
    // Posted after every status, so queue order delivers all results before the loop quits.
    QMetaObject::invokeMethod(&receiver, [&loop] { loop.quit(); });
  });
  // `receiver` is the context object, so the stop request is handled on this thread while `loop`
  // runs.
  QObject::connect(&stop, &StopSignals::stopRequested, &receiver,
                   [&worker] { worker.request_stop(); });
  // A stop that was signalled before the connection was made would otherwise go unnoticed.
  if (stop.signal() != 0) worker.request_stop();
  loop.exec();
  // The worker must end before its posted events are flushed and before `items` is read for the
  // report.
  worker.join();
  // Results still on their way back.
  QCoreApplication::sendPostedEvents(&receiver);

  // Photos the worker never reached are still pending after a stop and are reported as cancelled.
  for (ImageItem& item : items) {
    if (item.status.isPending()) item.status = ItemStatus::cancelled();
  }
  // Plain mode writes no report text, only the photo lines. The run counts as interrupted whenever
  // a stop signal was recorded.
  output.finish(items, SessionReport(QUuid::createUuid(), items), false, stop.signal() != 0);
}
