/*
 * Builds the session's parts from an Environment, wires their signals to each other, and turns the
 * views' actions into changes on the item list and calls to the scheduler. Photos enter through
 * appendPhotos, which skips paths already pending and starts their previews; their facts are then
 * read, by the scheduler after add() or inline in addPaths(), and startWaiting() asks the
 * scheduler to start what may start. The scheduler's signals feed back into the list's
 * announcements, the lifetime counts, the watcher and the session end. Folder walks run on a
 * one-thread pool that posts results back, and the destructor drains that pool before the
 * scheduler goes.
 */
#include "AppModel.h"

#include <QFileInfo>
#include <algorithm>

#include "Paths.h"
#include "PhotoFiles.h"

namespace {

bool fileExists(const QString& path) { return QFileInfo::exists(path); }

// The photos of a walk with their sizes.
QList<qint64> sizesOf(const QStringList& photos) {
  QList<qint64> sizes;
  sizes.reserve(photos.size());
  // Same order and count as `photos`: appendPhotos pairs the two lists by index.
  for (const QString& photo : photos) sizes.append(sizeOf(photo));
  return sizes;
}

}  // namespace

AppModel::AppModel(Environment environment, QObject* parent)
    : QObject(parent),
      m_services(std::move(environment.services)),
      m_preferences(environment.settings ? std::move(environment.settings)
                                         : std::make_shared<Platform::SettingsStore>()),
      m_sessionEnd(m_items, m_preferences, m_services),
      m_watcher(environment.watchInterval),
      m_previews(environment.previews) {
  // One walker thread, so walks from successive add() calls finish and post their results in the
  // order the calls came.
  m_walker.setMaxThreadCount(1);
  const JXLConverter::EncoderLocations encoders =
      environment.encoders ? *environment.encoders : JXLConverter::installedEncoders();
  // Only cjxl's presence decides encoderAvailable; the scheduler still gets the whole set of
  // locations.
  m_encoderAvailable = encoders.cjxl.has_value();
  m_scheduler =
      std::make_unique<Scheduler>(m_items, m_preferences,
                                  Scheduler::Environment{
                                      .encoders = encoders,
                                      .trash = m_services.trash,
                                      .journalFolder = environment.journalFolder,
                                      .proveReplacements = environment.proveReplacements,
                                      .processorCount = environment.processorCount,
                                      .memoryBudget = environment.memoryBudget,
                                      .availableMemory = std::move(environment.availableMemory),
                                      .endDelay = environment.endDelay,
                                  });

  connect(m_scheduler.get(), &Scheduler::statusesChanged, this, &AppModel::itemsDidChange);
  connect(m_scheduler.get(), &Scheduler::conversionEnded, this, [this](const ImageItem& item) {
    // Only a conversion that ended with an output adds to the converted counts and marks that
    // output path seen in the watcher; one without an output changes neither.
    if (const auto* out = item.status.output()) {
      m_preferences.countConverted(*out);
      m_watcher.markSeen(fromFsPath(out->output));
    }
  });
  // The hero saving changes only here and in the resets of appendPhotos and reprocess, which set
  // it to 0.
  connect(m_scheduler.get(), &Scheduler::settled, this, [this] { setHeroSaving(savedFraction()); });
  connect(m_scheduler.get(), &Scheduler::sessionEnded, &m_sessionEnd, &SessionEnd::finish);
  // What can be reprocessed depends on the mode and size chosen.
  connect(&m_preferences, &PreferencesModel::modeChanged, this, &AppModel::canReprocessChanged);
  connect(&m_preferences, &PreferencesModel::maxSizeChanged, this, &AppModel::canReprocessChanged);
  // A new watched folder restarts watching at once; otherwise startWatching() runs only when
  // called.
  connect(&m_preferences, &PreferencesModel::watchFolderChanged, this, &AppModel::startWatching);
  connect(&m_watcher, &FolderWatcher::photosAppeared, this,
          [this](const QStringList& photos, const QList<qint64>& sizes) {
            // Photos the watcher found take the same path as those from add(): appended, facts
            // read by the scheduler, then started.
            m_scheduler->readFacts(appendPhotos(photos, sizes));
            startWaiting();
          });

  connect(&m_thumbnails, &ThumbnailLoader::thumbnailReady, this,
          [this](const QUuid& id, const SharedBitmap& thumbnail) {
            const int row = m_items.rowOf(id);
            if (row < 0) return;  // cleared meanwhile
            // Changed as a copy and written back through replace() rather than in place.
            ImageItem item = items().at(row);
            item.thumbnail = thumbnail;
            m_items.replace(row, item);
          });
}

AppModel::~AppModel() {
  // A walk still under way hands its photos to nobody.
  m_walker.clear();
  // Waits for a walk already running, so its thread no longer uses this model once destruction
  // goes on.
  m_walker.waitForDone();
  // The conversions end before the parts they report to.
  m_scheduler.reset();
}

// ---- The list

SharedBitmap AppModel::thumbnail(const QUuid& id) const {
  const int row = m_items.rowOf(id);
  // nullptr for an unknown id; otherwise whatever the item holds, which stays empty until its
  // preview arrives.
  return row < 0 ? nullptr : items().at(row).thumbnail;
}

void AppModel::setHeroSaving(double value) {
  // An equal value emits nothing, so a settle that leaves the saving unchanged sends no signal.
  if (value == m_heroSaving) return;
  m_heroSaving = value;
  emit heroSavingChanged();
}

void AppModel::setBackdropPhoto(const QString& photo) {
  if (photo == m_backdropPhoto) return;
  m_backdropPhoto = photo;
  emit backdropPhotoChanged();
}

void AppModel::itemsDidChange() {
  // Both signals go out on each change, since canReprocess also reads the items' statuses.
  m_sessionEnd.updateLauncher();
  emit itemsChanged();
  emit canReprocessChanged();
}

// ---- Adding photos

void AppModel::add(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    // Only local file URLs are kept; if none is, the call returns without starting a walk.
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty()) return;
  // A folder on a slow drive can take seconds to walk; the window never waits for it.
  ++m_addsInFlight;
  m_walker.start([this, paths] {
    const QStringList photos = expandPhotos(paths);
    // The sizes are read here too, so the main thread touches no file for them.
    const QList<qint64> sizes = sizesOf(photos);
    // Posted to the model, which waits for this thread before it goes.
    QMetaObject::invokeMethod(
        this,
        [this, photos, sizes] {
          --m_addsInFlight;
          // Here the scheduler reads the new items' facts itself, unlike addPaths(), which reads
          // them inline.
          m_scheduler->readFacts(appendPhotos(photos, sizes));
          startWaiting();
        },
        Qt::QueuedConnection);
  });
}

void AppModel::addPaths(const QStringList& paths) {
  // The same steps as add(), but on the calling thread: walk, sizes and each photo's facts are
  // done before returning.
  const QStringList photos = expandPhotos(paths);
  const QList<ImageItem> added = appendPhotos(photos, sizesOf(photos));
  for (const ImageItem& item : added)
    m_scheduler->setFacts(item.id, JXLConverter::readPhotoFacts(toFsPath(item.url)));
  startWaiting();
}

void AppModel::startWaiting() {
  // The scheduler announces the list's change itself when it starts a photo.
  if (!m_scheduler->pump()) itemsDidChange();
}

// Appends the photos that are not pending already; the scheduler starts them once their facts
// are known (startWaiting()).
QList<ImageItem> AppModel::appendPhotos(const QStringList& photos, const QList<qint64>& sizes) {
  // Paths of items still queued or converting; a photo added again while its first copy is pending
  // is skipped, while a finished one may be added again as a new item.
  QSet<QString> pending;
  for (const ImageItem& item : items()) {
    if (item.status.isPending()) pending.insert(item.url);
  }
  QList<ImageItem> added;
  added.reserve(photos.size());
  for (qsizetype i = 0; i < photos.size(); ++i) {
    if (pending.contains(photos[i])) continue;
    ImageItem item;
    // Each new item gets a fresh id, even for a path the list already holds as finished.
    item.id = QUuid::createUuid();
    item.url = photos[i];
    item.originalBytes = sizes[i];
    added.append(std::move(item));
  }
  m_items.append(added);
  // Previews are requested only when enabled; each arrives later through thumbnailReady.
  if (m_previews) {
    for (const ImageItem& item : added) m_thumbnails.loadThumbnail(item.id, item.url);
  }
  // Any addition resets the hero saving to 0 until the scheduler next settles.
  setHeroSaving(0);
  // The backdrop follows the first photo of this call, even when that photo was skipped as
  // pending.
  if (!photos.isEmpty()) setBackdropPhoto(photos.first());
  return added;
}

void AppModel::chooseFiles() {
  // Without a dialogs service the action does nothing.
  if (!m_services.dialogs) return;
  Platform::Dialogs::Panel panel;
  panel.chooseFiles = true;
  panel.chooseFolders = true;
  panel.multiple = true;
  panel.prompt = tr("Converter");
  panel.message = tr("Escolha fotografias ou pastas para otimizar");
  // The QPointer drops the answer if the model is gone by the time the panel closes; otherwise the
  // choice is walked like a drop.
  m_services.dialogs->choose(panel, [self = QPointer(this)](const QList<QUrl>& urls) {
    if (self) self->add(urls);
  });
}

// ---- Folder panels and the watched folder

void AppModel::chooseFolder(std::function<void()> cancelled) {
  if (!m_services.dialogs) return;
  m_services.dialogs->chooseFolder({.canCreateFolders = true,
                                    .prompt = tr("Usar esta pasta"),
                                    .message = tr("As imagens convertidas serão guardadas aqui"),
                                    .cancelled = std::move(cancelled)},
                                   [self = QPointer(this)](const QString& folder) {
                                     if (!self) return;
                                     // The folder is stored before the switch to it is turned on.
                                     self->m_preferences.setCustomFolder(folder);
                                     self->m_preferences.setUseCustomFolder(true);
                                   });
}

void AppModel::chooseWatchFolder() {
  if (!m_services.dialogs) return;
  m_services.dialogs->chooseFolder(
      {.prompt = tr("Vigiar esta pasta"),
       .message =
           tr("As fotografias novas que aparecerem nesta pasta serão otimizadas automaticamente")},
      [self = QPointer(this)](const QString& folder) {
        // Only stored; the watchFolderChanged connection restarts the watcher.
        if (self) self->m_preferences.setWatchFolder(folder);
      });
}

void AppModel::startWatching() { m_watcher.watch(m_preferences.watchFolder()); }

// ---- The list's actions

void AppModel::clearFinished() {
  QList<QUuid> removed;
  // Removes every item that is not pending and collects its id, so the scheduler can drop what it
  // keeps for it.
  m_items.removeIf([&removed](const ImageItem& item) {
    if (item.status.isPending()) return false;
    removed.append(item.id);
    return true;
  });
  m_scheduler->forget(removed);
  // An emptied list clears the backdrop, as backdropPhoto promises.
  if (items().isEmpty()) setBackdropPhoto({});
  itemsDidChange();
}

bool AppModel::canReprocess() const {
  if (isWorking()) return false;
  // True when some finished item recorded a mode and was made with another mode, with no size or
  // another size, kept its original and that original still exists; for example one made in mode A
  // while the preferences now say B.
  return std::any_of(items().begin(), items().end(), [this](const ImageItem& item) {
    return !item.status.isPending() && item.mode &&
           (*item.mode != m_preferences.mode() || !item.maxSize ||
            *item.maxSize != m_preferences.maxSize()) &&
           !item.trashedOriginal && fileExists(item.url);
  });
}

void AppModel::reprocess() {
  if (isWorking()) return;
  QList<QUuid> requeued;
  // Every item whose original is still there is requeued, failed ones and ones matching the
  // current mode included; canReprocess only tests whether any differs.
  for (int row = 0; row < items().size(); ++row) {
    ImageItem item = items().at(row);
    if (item.trashedOriginal || !fileExists(item.url)) continue;
    if (const auto* out = item.status.output()) {
      // The old result's path is kept as previousOutput for the new conversion.
      item.previousOutput = fromFsPath(out->output);
      // The new conversion adds its own saving, so each photo counts once.
      m_preferences.countConverted(*out, -1);
    } else {
      // No earlier output: nothing is kept for the new conversion.
      item.previousOutput.reset();
    }
    item.status = ItemStatus::queued();
    m_items.replace(row, item);
    requeued.append(item.id);
  }
  m_sessionEnd.forgetReported(requeued);
  setHeroSaving(0);
  startWaiting();
}

// ---- The file manager

void AppModel::reveal(const QStringList& paths) {
  // No paths or no workspace service: nothing is shown.
  if (paths.isEmpty() || !m_services.workspace) return;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  m_services.workspace->showItems(urls);
}

void AppModel::revealOutputs() {
  QStringList outputs;
  for (const ImageItem& item : items()) {
    // Pending and failed items have no output and are left out; if none has one, reveal() gets an
    // empty list and shows nothing.
    if (const auto* out = item.status.output()) outputs.append(fromFsPath(out->output));
  }
  reveal(outputs);
}

void AppModel::revealOutput(const QString& itemId) {
  const int row = m_items.rowOf(QUuid::fromString(itemId));
  // An id with no row in the list is ignored.
  if (row < 0) return;
  if (const auto* out = items().at(row).status.output()) reveal({fromFsPath(out->output)});
}

void AppModel::revealOriginal(const QString& itemId) {
  const int row = m_items.rowOf(QUuid::fromString(itemId));
  if (row >= 0) reveal({items().at(row).originalURL()});
}

void AppModel::revealReportResults() {
  const auto& report = m_sessionEnd.report();
  // Without a report from the session end there is nothing to show.
  if (!report) return;
  QStringList results;
  for (const auto& converted : report->converted())
    results.append(fromFsPath(converted.out.output));
  reveal(results);
}

void AppModel::openReportFolders() {
  const auto& report = m_sessionEnd.report();
  if (!report || !m_services.workspace) return;
  // Each folder is opened on its own.
  for (const QString& folder : report->folders())
    m_services.workspace->open(QUrl::fromLocalFile(folder));
}
