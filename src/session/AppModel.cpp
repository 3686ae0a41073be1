#include "AppModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "CompareModel.h"
#include "Converter.h"
#include "FileSize.h"
#include "MemoryModel.h"
#include "Paths.h"
#include "PhotoFiles.h"
#include "Placement.h"
#include "WorkFiles.h"

namespace {

const char* const smallerSection = QT_TRANSLATE_NOOP("SessionReport", "Mais pequenas");
const char* const failedSection = QT_TRANSLATE_NOOP("SessionReport", "Com erro");

// What a conversion's end means for its item.
ItemStatus statusFor(const JXLConverter::Expected<JXLConverter::ConversionOutput>& result,
                     bool taskCancelled) {
  using namespace JXLConverter;
  if (result) return ItemStatus::done(result.value());
  const Error& error = result.error();
  if (isCancellation(error)) return ItemStatus::cancelled();
  if (isNotSmaller(error)) return ItemStatus::skipped(QString::fromStdString(describe(error)));
  if (taskCancelled) return ItemStatus::cancelled();
  return ItemStatus::failed(QString::fromStdString(describe(error)),
                            QString::fromStdString(failureDetail(error)));
}

bool fileExists(const QString& path) { return QFileInfo::exists(path); }

bool endedByMemoryLimit(const JXLConverter::Expected<JXLConverter::ConversionOutput>& result) {
  if (result) return false;
  const auto* error = std::get_if<JXLConverter::ConversionError>(&result.error());
  return error && error->kind() == JXLConverter::ConversionError::Kind::memoryExceeded;
}

}  // namespace

// One running conversion: its worker thread, which also settles the files around it.
struct AppModel::Task {
  std::int64_t memory = 0;  // the conversion's foreseen peak, admitted against the budget
  int effort = 0;           // the encoder's, as planned
  bool alone = false;       // the second run of a photo ended by its memory limit
  std::jthread thread;
};

AppModel::Concurrency AppModel::concurrencyFor(int processors) {
  if (processors >= 12) return {6, processors / 6};
  if (processors >= 4) {
    const int conversions = processors / 2;
    return {conversions, std::max(1, processors / conversions)};
  }
  return {2, 1};
}

AppModel::AppModel(Environment environment, QObject* parent)
    : QObject(parent),
      m_services(std::move(environment.services)),
      m_journal(environment.journalFolder.isEmpty() ? defaultJournalFolder()
                                                    : environment.journalFolder),
      m_proveReplacements(environment.proveReplacements) {
  m_walker.setMaxThreadCount(1);
  m_expandedSections = {QString::fromUtf8(smallerSection)};

  m_settings = environment.settings ? std::move(environment.settings)
                                    : std::make_shared<Platform::SettingsStore>();
  m_prefs = readPreferences(*m_settings);

  m_encoders = environment.encoders ? *environment.encoders : JXLConverter::installedEncoders();
  m_encoderAvailable = m_encoders.cjxl.has_value();
  m_memoryBudget = environment.memoryBudget > 0 ? environment.memoryBudget
                                                 : JXLConverter::conversionMemoryBudget();
  m_availableMemory = environment.availableMemory ? std::move(environment.availableMemory)
                                                  : [] { return JXLConverter::availableMemory(); };
  m_concurrency = concurrencyFor(environment.processorCount > 0 ? environment.processorCount
                                                                : QThread::idealThreadCount());

  m_endTimer.setSingleShot(true);
  m_endTimer.setTimerType(Qt::PreciseTimer);
  m_endTimer.setInterval(environment.endDelay);
  connect(&m_endTimer, &QTimer::timeout, this, [this] {
    if (!isWorking()) finishSession();
  });
  m_watchTimer.setInterval(environment.watchInterval);
  connect(&m_watchTimer, &QTimer::timeout, this, &AppModel::watchPass);

  connect(&m_thumbnails, &ThumbnailLoader::thumbnailReady, this,
          [this](const QUuid& id, const SharedBitmap& thumbnail) {
            const int row = m_items.rowOf(id);
            if (row < 0) return;  // cleared meanwhile
            ImageItem item = items().at(row);
            item.thumbnail = thumbnail;
            m_items.replace(row, item);
          });
  connect(&m_thumbnails, &ThumbnailLoader::backdropReady, this,
          [this](const SharedBitmap& picture) {
            m_backdropImage = picture;
            emit backdropImageChanged();
          });
}

AppModel::~AppModel() {
  // A walk still under way hands its photos to nobody.
  m_walker.clear();
  m_walker.waitForDone();
  m_watchTimer.stop();
  m_endTimer.stop();
  for (auto& [id, task] : m_tasks) task->thread.request_stop();
  m_tasks.clear();  // joins each thread
}

// ---- The list

bool AppModel::isWorking() const {
  return std::any_of(items().begin(), items().end(),
                     [](const ImageItem& item) { return item.status.isPending(); });
}

QList<JXLConverter::ConversionOutput> AppModel::finished() const {
  QList<JXLConverter::ConversionOutput> outputs;
  for (const ImageItem& item : items()) {
    if (const auto* out = item.status.output()) outputs.append(*out);
  }
  return outputs;
}

qint64 AppModel::totalOriginal() const {
  qint64 sum = 0;
  for (const auto& out : finished()) sum += out.originalBytes;
  return sum;
}

qint64 AppModel::totalNew() const {
  qint64 sum = 0;
  for (const auto& out : finished()) sum += out.newBytes;
  return sum;
}

double AppModel::savedFraction() const {
  const qint64 before = totalOriginal();
  if (before <= 0) return 0;
  return 1.0 - double(totalNew()) / double(before);
}

double AppModel::progress() const {
  double total = 0, done = 0;
  for (const ImageItem& item : items()) {
    // A zero-byte photo still weighs one byte, so that it moves the bar.
    const double weight = item.originalBytes < 2 ? 1.0 : double(item.originalBytes);
    total += weight;
    switch (item.status.kind()) {
      case ItemKind::queued:
        break;
      case ItemKind::working:
        done += weight * 0.5;
        break;
      default:
        done += weight;
    }
  }
  return total > 0 ? done / total : 0;
}

SharedBitmap AppModel::thumbnail(const QUuid& id) const {
  const int row = m_items.rowOf(id);
  return row < 0 ? nullptr : items().at(row).thumbnail;
}

void AppModel::setHeroSaving(double value) {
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
  emit itemsChanged();
  emit canReprocessChanged();
}

// ---- Adding photos

void AppModel::add(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty()) return;
  // A folder on a slow drive can take seconds to walk; the window never waits for it.
  ++m_addsInFlight;
  m_walker.start([this, paths] {
    const QStringList photos = expandPhotos(paths);
    QList<qint64> sizes;
    sizes.reserve(photos.size());
    for (const QString& photo : photos) sizes.append(sizeOf(photo));
    // Posted to the model; if the model is gone by then, so is the event.
    QMetaObject::invokeMethod(
        this,
        [this, photos, sizes] {
          --m_addsInFlight;
          appendPhotos(photos, sizes);
        },
        Qt::QueuedConnection);
  });
}

void AppModel::addPaths(const QStringList& paths) {
  const QStringList photos = expandPhotos(paths);
  QList<qint64> sizes;
  sizes.reserve(photos.size());
  for (const QString& photo : photos) sizes.append(sizeOf(photo));
  appendPhotos(photos, sizes);
}

void AppModel::appendPhotos(const QStringList& photos, const QList<qint64>& sizes) {
  QSet<QString> pending;
  for (const ImageItem& item : items()) {
    if (item.status.isPending()) pending.insert(item.url);
  }
  QList<ImageItem> added;
  added.reserve(photos.size());
  for (qsizetype i = 0; i < photos.size(); ++i) {
    if (pending.contains(photos[i])) continue;
    ImageItem item;
    item.id = QUuid::createUuid();
    item.url = photos[i];
    item.originalBytes = sizes[i];
    added.append(std::move(item));
  }
  m_items.append(added);
  for (const ImageItem& item : added) m_thumbnails.loadThumbnail(item.id, item.url);
  setHeroSaving(0);
  if (!photos.isEmpty()) {
    m_thumbnails.loadBackdrop(photos.first());
    setBackdropPhoto(photos.first());
  }
  pump();
  itemsDidChange();
}

void AppModel::chooseFiles() {
  if (!m_services.dialogs) return;
  Platform::Dialogs::Panel panel;
  panel.chooseFiles = true;
  panel.chooseFolders = true;
  panel.multiple = true;
  panel.prompt = tr("Converter");
  panel.message = tr("Escolha fotografias ou pastas para otimizar");
  m_services.dialogs->choose(panel, [self = QPointer(this)](const QList<QUrl>& urls) {
    if (self) self->add(urls);
  });
}

// ---- The scheduler

void AppModel::pump() {
  startWaiting();
  updateDock();
}

// A photo starts only when the memory its conversion foresees (from its header) fits beside
// the conversions running: one too large to run beside them waits, in list order, until enough
// have ended, and runs alone at worst; one too large even alone at the encoder's lowest effort
// fails at once. A photo whose encoder was ended by its memory limit runs once more with nothing
// beside it.
void AppModel::startWaiting() {
  if (!m_isPaused) {
    bool failed = false;
    while (m_running < maxConcurrent() && !m_aloneRunning) {
      const QList<ImageItem>& list = items();
      int row = m_firstQueuedHint;
      while (row < list.size() && list.at(row).status.kind() != ItemKind::queued) ++row;
      m_firstQueuedHint = row;
      if (row >= list.size()) break;
      const auto retry = m_retryAlone.constFind(list.at(row).id);
      const bool alone = retry != m_retryAlone.cend();
      if (alone && m_running > 0) break;
      JXLConverter::ConvertOptions options = conversionOptions();
      if (alone) {
        options.effort = std::min(options.effort, *retry);
        options.assumeFlattest = true;
      }
      // A photo whose header cannot be read fails in its conversion, before it needs anything.
      const auto needs = planMemory(list.at(row).url, options);
      if (needs && !needs->fits) {
        failTooLarge(row);
        failed = true;
        continue;
      }
      const std::int64_t memory = needs ? needs->peak : 0;
      if (m_memoryInUse + memory > m_memoryBudget) break;
      startConversion(row, options, needs ? needs->effort : options.effort, memory, alone);
    }
    if (failed) {
      itemsDidChange();
      // No conversion may be left to end the session.
      if (!isWorking()) {
        setHeroSaving(savedFraction());
        m_endTimer.start();
      }
    }
  }
}

JXLConverter::ConvertOptions AppModel::conversionOptions() const {
  return {
      .mode = m_prefs.mode,
      .effort = m_prefs.maxEffort ? 9 : 7,
      .threads = threadsPerJob(),
      .maxPixels = JXLConverter::pixels(m_prefs.maxSize),
      .overwrite = !m_prefs.replaceOriginals,
      .memoryBudget = m_memoryBudget,
  };
}

// The encoder's effort is the highest whose peak fits what the photo may have on its own: the
// budget, or less while the machine's other programs leave less free (counting back what
// Nimbra's running conversions hold), so that a large photo never pushes the machine into swap.
// When only the whole budget fits it, it still runs, as the budget allows.
std::optional<JXLConverter::ConversionMemory> AppModel::planMemory(
    const QString& photo, JXLConverter::ConvertOptions& options) const {
  const auto file = toFsPath(photo);
  options.memoryBudget = m_memoryBudget;
  if (const auto available = m_availableMemory()) {
    const std::int64_t room = JXLConverter::usableMemory(*available + m_memoryInUse);
    if (room < m_memoryBudget) {
      JXLConverter::ConvertOptions within = options;
      within.memoryBudget = std::max<std::int64_t>(room, 1);
      const auto needs = JXLConverter::conversionMemory(file, within);
      if (!needs || needs->fits) {
        options = within;
        return needs;
      }
    }
  }
  return JXLConverter::conversionMemory(file, options);
}

void AppModel::failTooLarge(int row) {
  ImageItem item = items().at(row);
  item.status = ItemStatus::failed(
      QString::fromStdString(JXLConverter::ConversionError::tooLarge().errorDescription()));
  item.mode = m_prefs.mode;
  item.maxSize = m_prefs.maxSize;
  m_items.replace(row, item);
}

void AppModel::startConversion(int row, const JXLConverter::ConvertOptions& options, int effort,
                               std::int64_t memory, bool alone) {
  ImageItem item = items().at(row);
  item.status = ItemStatus::working();
  item.mode = m_prefs.mode;
  item.maxSize = m_prefs.maxSize;

  ConversionPlan plan;
  plan.workID = QString::fromStdString(JXLConverter::newUUID());
  plan.photo = item.url;
  plan.replaceOriginal = m_prefs.replaceOriginals;
  if (plan.replaceOriginal) {
    plan.destination = newWorkFolder(item.url, plan.workID);
    item.outputFolder = QFileInfo(item.url).absolutePath();
  } else {
    plan.destination = outputFolder(item.url);
    item.outputFolder = plan.destination;
  }
  plan.previousOutput = item.previousOutput;
  plan.options = options;
  plan.options.workID = plan.workID.toStdString();
  plan.encoders = m_encoders;
  plan.proveResult = m_proveReplacements;
  m_items.replace(row, item);
  setRunning(m_running + 1);

  const QUuid id = item.id;
  auto task = std::make_unique<Task>();
  task->memory = memory;
  task->effort = effort;
  task->alone = alone;
  m_memoryInUse += memory;
  m_retryAlone.remove(id);
  m_aloneRunning = alone;
  task->thread = std::jthread([this, id, plan = std::move(plan)](std::stop_token stop) {
    // The file work runs here too: a move to the Trash may copy a large file.
    auto outcome = runConversion(plan, stop, m_journal, m_services.trash.get());
    // The model outlives this thread (its destructor joins it), so `this` is safe here; the
    // call runs on the main thread.
    QMetaObject::invokeMethod(
        this, [this, id, outcome] { conversionEnded(id, outcome); }, Qt::QueuedConnection);
  });
  m_tasks[id] = std::move(task);
}

void AppModel::conversionEnded(const QUuid& id, const ConversionOutcome& outcome) {
  auto node = m_tasks.extract(id);
  if (node.empty()) return;
  const std::unique_ptr<Task> task = std::move(node.mapped());
  const bool taskCancelled = task->thread.get_stop_token().stop_requested();
  task->thread.join();  // it has nothing left to do but return
  m_memoryInUse -= task->memory;
  if (task->alone) m_aloneRunning = false;
  setRunning(m_running - 1);

  const int row = m_items.rowOf(id);  // pending items are never removed
  // An encoder ended by its memory limit had less than it needed, most likely beside others or
  // for a picture flatter than its file let on: the photo waits for the running conversions to
  // end and converts once more on its own, planned as the flattest picture and at a lower effort
  // than the one that failed. Only a second such ending is its failure.
  if (!task->alone && !taskCancelled && row >= 0 && endedByMemoryLimit(outcome.result)) {
    ImageItem item = items().at(row);
    item.status = ItemStatus::queued();
    m_items.replace(row, item);
    m_retryAlone.insert(id, std::max(task->effort - 1, 1));
    m_firstQueuedHint = std::min(m_firstQueuedHint, row);
    startWaiting();
    updateDock();
    itemsDidChange();
    return;
  }
  // The next photo starts first: the views that follow the ended one and the totals written to
  // the disk keep the main thread a while, and the freed core would wait for them. The launcher
  // hears of both once the ended photo's row is up to date.
  startWaiting();

  const ItemStatus status = statusFor(outcome.result, taskCancelled);
  if (const auto* out = status.output()) {
    setLifetimeSaved(lifetimeSaved() + (out->originalBytes - out->newBytes));
    setLifetimePhotos(lifetimePhotos() + 1);
    m_watchSeen.insert(fromFsPath(out->output));
  }
  if (row >= 0) {
    ImageItem item = items().at(row);
    item.status = status;
    if (outcome.trashedOriginal) item.trashedOriginal = outcome.trashedOriginal;
    m_items.replace(row, item);
  }
  updateDock();
  itemsDidChange();
  if (!isWorking()) {
    setHeroSaving(savedFraction());
    // Restarted by every ending, so photos added meanwhile put the end off until they too
    // have ended.
    m_endTimer.start();
  }
}

void AppModel::setRunning(int running) {
  if (running == m_running) return;
  m_running = running;
  emit runningChanged();
}

void AppModel::togglePause() {
  m_isPaused = !m_isPaused;
  emit isPausedChanged();
  pump();
}

void AppModel::cancelAll() {
  m_retryAlone.clear();
  for (int row = 0; row < items().size(); ++row) {
    if (items().at(row).status.kind() != ItemKind::queued) continue;
    ImageItem item = items().at(row);
    item.status = ItemStatus::cancelled();
    m_items.replace(row, item);
  }
  for (auto& [id, task] : m_tasks) task->thread.request_stop();
  if (m_isPaused) {
    m_isPaused = false;
    emit isPausedChanged();
  }
  updateDock();
  itemsDidChange();
  // Nothing was running: no ending will start the wait for the session's end, so start it here.
  if (!isWorking()) {
    setHeroSaving(savedFraction());
    m_endTimer.start();
  }
}

// ---- Placement

QString AppModel::outputFolder(const QString& photo) const {
  return outputFolderFor(photo, m_prefs.useCustomFolder, m_prefs.customFolder);
}

QString AppModel::destinationLabel() const {
  if (m_prefs.replaceOriginals) return tr("Substitui os originais");
  if (m_prefs.useCustomFolder && m_prefs.customFolder)
    return QFileInfo(*m_prefs.customFolder).fileName();
  return tr("Subpasta “Resized”");
}

void AppModel::chooseFolder(std::function<void()> cancelled) {
  if (!m_services.dialogs) return;
  Platform::Dialogs::Panel panel;
  panel.chooseFiles = false;
  panel.chooseFolders = true;
  panel.canCreateFolders = true;
  panel.prompt = tr("Usar esta pasta");
  panel.message = tr("As imagens convertidas serão guardadas aqui");
  panel.cancelled = std::move(cancelled);
  m_services.dialogs->choose(panel, [self = QPointer(this)](const QList<QUrl>& urls) {
    if (!self || urls.isEmpty() || !urls.first().isLocalFile()) return;
    self->setCustomFolder(urls.first().toLocalFile());
    self->setUseCustomFolder(true);
  });
}

// ---- The end of a session

void AppModel::finishSession() {
  QList<ImageItem> ended;
  for (const ImageItem& item : items()) {
    if (!item.status.isPending() && !m_reportedIDs.contains(item.id)) ended.append(item);
  }
  if (ended.isEmpty()) return;
  for (const ImageItem& item : ended) m_reportedIDs.insert(item.id);
  setExpandedSections({QString::fromUtf8(smallerSection), QString::fromUtf8(failedSection)});
  m_report = SessionReport(QUuid::createUuid(), ended);
  emit reportChanged();
  notifyFinished(*m_report);
  if (m_services.launcher) m_services.launcher->requestAttention();
}

void AppModel::notifyFinished(const SessionReport& report) {
  if (!m_prefs.notifyWhenDone || !m_services.notifications) return;
  if (!m_services.applicationState || m_services.applicationState->isActive()) return;
  //: %n is the number of converted photos, %2 the bytes saved, %3 the percentage saved
  const QString body =
      tr("%n fotografias · %2 poupados (−%3%)", nullptr, int(report.converted().size()))
          .arg(fileSizeString(report.saved()))
          .arg(report.savedPercent());
  m_services.notifications->notify(tr("Otimização concluída"), body);
}

void AppModel::updateDock() {
  const bool show = m_prefs.dockProgress && isWorking();
  const double fraction = show ? progress() : 0;
  const QString badge =
      show ? QString::number(qint64(std::round(fraction * 100))) + QLatin1Char('%') : QString();
  if (badge != m_dockBadge) {
    m_dockBadge = badge;
    emit dockBadgeChanged();
  }
  if (m_services.launcher) {
    m_services.launcher->setProgress(show ? std::optional<double>(fraction) : std::nullopt);
  }
}

QVariant AppModel::reportValue() const {
  return m_report ? QVariant::fromValue(*m_report) : QVariant();
}

void AppModel::setReportValue(const QVariant& value) {
  if (value.isNull() || !value.canConvert<SessionReport>()) {
    clearReport();
    return;
  }
  m_report = value.value<SessionReport>();
  emit reportChanged();
}

void AppModel::clearReport() {
  if (!m_report) return;
  m_report.reset();
  emit reportChanged();
}

void AppModel::setExpandedSections(const QStringList& sections) {
  if (sections == m_expandedSections) return;
  m_expandedSections = sections;
  emit expandedSectionsChanged();
}

void AppModel::setCompare(QObject* compare) {
  if (compare == m_compare) return;
  QObject* old = m_compare;
  m_compare = compare;
  if (old && old->parent() == this) old->deleteLater();
  emit compareChanged();
}

void AppModel::clearFinished() {
  m_items.removeIf([](const ImageItem& item) { return !item.status.isPending(); });
  m_firstQueuedHint = 0;
  if (items().isEmpty()) {
    setBackdropPhoto({});
    if (m_backdropImage) {
      m_backdropImage.reset();
      emit backdropImageChanged();
    }
  }
  itemsDidChange();
}

void AppModel::revealOutputs() {
  QList<QUrl> outputs;
  for (const auto& out : finished()) outputs.append(QUrl::fromLocalFile(fromFsPath(out.output)));
  if (outputs.isEmpty() || !m_services.workspace) return;
  m_services.workspace->showItems(outputs);
}

void AppModel::revealOutput(const QString& itemId) {
  const int row = m_items.rowOf(QUuid::fromString(itemId));
  if (row < 0) return;
  if (const auto* out = items().at(row).status.output()) reveal(fromFsPath(out->output));
}

void AppModel::revealOriginal(const QString& itemId) {
  const int row = m_items.rowOf(QUuid::fromString(itemId));
  if (row >= 0) reveal(items().at(row).originalURL());
}

void AppModel::revealReportResults() {
  if (!m_report || !m_services.workspace) return;
  QList<QUrl> results;
  for (const auto& converted : m_report->converted())
    results.append(QUrl::fromLocalFile(fromFsPath(converted.out.output)));
  if (!results.isEmpty()) m_services.workspace->showItems(results);
}

void AppModel::openReportFolders() {
  if (!m_report || !m_services.workspace) return;
  for (const QString& folder : m_report->folders())
    m_services.workspace->open(QUrl::fromLocalFile(folder));
}

void AppModel::revealComparedResult() {
  if (const auto* compare = qobject_cast<CompareModel*>(m_compare.data()))
    reveal(compare->outputPath());
}

void AppModel::reveal(const QString& path) {
  if (m_services.workspace) m_services.workspace->showItems({QUrl::fromLocalFile(path)});
}

void AppModel::openCompare(const ImageItem& item) {
  const auto* out = item.status.output();
  if (!out) return;
  setCompare(new CompareModel(item.originalURL(), *out, this));
}

void AppModel::openCompare(const QString& itemId) {
  const int row = m_items.rowOf(QUuid::fromString(itemId));
  if (row >= 0) openCompare(items().at(row));
}

void AppModel::setDropTargeted(bool targeted) {
  if (targeted == m_isDropTargeted) return;
  m_isDropTargeted = targeted;
  emit isDropTargetedChanged();
}

void AppModel::setShowOptions(bool show) {
  if (show == m_showOptions) return;
  m_showOptions = show;
  emit showOptionsChanged();
}

// ---- Preferences

void AppModel::store(const char* key, const QVariant& value) { m_settings->set(key, value); }

void AppModel::remove(const char* key) { m_settings->remove(key); }

void AppModel::setMode(JXLConverter::QualityMode mode) {
  m_prefs.mode = mode;
  store(Platform::SettingsKey::mode, modeName());
  emit modeChanged();
  emit canReprocessChanged();
}

QString AppModel::modeName() const {
  return QString::fromLatin1(JXLConverter::rawValue(m_prefs.mode).data());
}

void AppModel::setModeName(const QString& raw) {
  if (auto mode = JXLConverter::qualityModeFromRaw(raw.toStdString())) setMode(*mode);
}

void AppModel::setMaxSize(JXLConverter::MaxSize size) {
  m_prefs.maxSize = size;
  store(Platform::SettingsKey::maxSize, JXLConverter::rawValue(size));
  emit maxSizeChanged();
  emit canReprocessChanged();
}

void AppModel::setMaxSizeValue(int raw) {
  if (auto size = JXLConverter::maxSizeFromRaw(raw)) setMaxSize(*size);
}

void AppModel::setCustomFolder(const std::optional<QString>& folder) {
  m_prefs.customFolder = folder ? std::optional(QDir::cleanPath(*folder)) : std::nullopt;
  if (m_prefs.customFolder)
    store(Platform::SettingsKey::customFolder, Platform::storedFolder(*m_prefs.customFolder));
  else
    remove(Platform::SettingsKey::customFolder);
  emit customFolderChanged();
  emit destinationLabelChanged();
}

QUrl AppModel::customFolderUrl() const {
  return m_prefs.customFolder ? QUrl::fromLocalFile(*m_prefs.customFolder) : QUrl();
}

void AppModel::setCustomFolderUrl(const QUrl& url) {
  setCustomFolder(url.isLocalFile() ? std::optional(url.toLocalFile()) : std::nullopt);
}

void AppModel::setUseCustomFolder(bool use) {
  m_prefs.useCustomFolder = use;
  store(Platform::SettingsKey::useCustomFolder, use);
  emit useCustomFolderChanged();
  emit destinationLabelChanged();
}

void AppModel::setMaxEffort(bool on) {
  m_prefs.maxEffort = on;
  store(Platform::SettingsKey::maxEffort, on);
  emit maxEffortChanged();
}

void AppModel::setNotifyWhenDone(bool on) {
  m_prefs.notifyWhenDone = on;
  store(Platform::SettingsKey::notifyWhenDone, on);
  emit notifyWhenDoneChanged();
}

void AppModel::setDockProgress(bool on) {
  m_prefs.dockProgress = on;
  store(Platform::SettingsKey::dockProgress, on);
  emit dockProgressChanged();
  updateDock();
}

void AppModel::setReplaceOriginals(bool on) {
  m_prefs.replaceOriginals = on;
  store(Platform::SettingsKey::replaceOriginals, on);
  emit replaceOriginalsChanged();
  emit destinationLabelChanged();
}

void AppModel::setLifetimeSaved(qint64 bytes) {
  m_prefs.lifetimeSaved = bytes;
  store(Platform::SettingsKey::lifetimeSaved, double(bytes));
  emit lifetimeSavedChanged();
}

void AppModel::setLifetimePhotos(qint64 photos) {
  m_prefs.lifetimePhotos = photos;
  store(Platform::SettingsKey::lifetimePhotos, photos);
  emit lifetimePhotosChanged();
}

void AppModel::setWatchFolder(const std::optional<QString>& folder) {
  m_prefs.watchFolder = folder ? std::optional(QDir::cleanPath(*folder)) : std::nullopt;
  if (m_prefs.watchFolder)
    store(Platform::SettingsKey::watchFolder, Platform::storedFolder(*m_prefs.watchFolder));
  else
    remove(Platform::SettingsKey::watchFolder);
  emit watchFolderChanged();
  startWatching();
}

QUrl AppModel::watchFolderUrl() const {
  return m_prefs.watchFolder ? QUrl::fromLocalFile(*m_prefs.watchFolder) : QUrl();
}

void AppModel::setWatchFolderUrl(const QUrl& url) {
  setWatchFolder(url.isLocalFile() ? std::optional(url.toLocalFile()) : std::nullopt);
}

// ---- The watched folder

void AppModel::startWatching() {
  m_watchTimer.stop();
  m_watchSizes.clear();
  if (!m_prefs.watchFolder) return;
  const QStringList present = watchCandidates(*m_prefs.watchFolder);
  m_watchSeen = QSet<QString>(present.begin(), present.end());
  m_watchTimer.start();
}

void AppModel::chooseWatchFolder() {
  if (!m_services.dialogs) return;
  Platform::Dialogs::Panel panel;
  panel.chooseFiles = false;
  panel.chooseFolders = true;
  panel.prompt = tr("Vigiar esta pasta");
  panel.message =
      tr("As fotografias novas que aparecerem nesta pasta serão otimizadas automaticamente");
  m_services.dialogs->choose(panel, [self = QPointer(this)](const QList<QUrl>& urls) {
    if (!self || urls.isEmpty() || !urls.first().isLocalFile()) return;
    self->setWatchFolder(urls.first().toLocalFile());
  });
}

void AppModel::watchPass() {
  if (!m_prefs.watchFolder) return;
  QStringList ready;
  for (const QString& photo : watchCandidates(*m_prefs.watchFolder)) {
    if (m_watchSeen.contains(photo)) continue;
    const qint64 size = sizeOf(photo);
    const auto previous = m_watchSizes.constFind(photo);
    // Added once two looks in a row read the same, non-zero size: the copy has settled.
    if (size > 0 && previous != m_watchSizes.constEnd() && *previous == size) {
      ready.append(photo);
      m_watchSeen.insert(photo);
      m_watchSizes.remove(photo);
    } else {
      m_watchSizes.insert(photo, size);
    }
  }
  if (!ready.isEmpty()) addPaths(ready);
}

// ---- Reprocessing

bool AppModel::canReprocess() const {
  if (isWorking()) return false;
  return std::any_of(items().begin(), items().end(), [this](const ImageItem& item) {
    return !item.status.isPending() && item.mode &&
           (*item.mode != m_prefs.mode || !item.maxSize || *item.maxSize != m_prefs.maxSize) &&
           !item.trashedOriginal && fileExists(item.url);
  });
}

void AppModel::reprocess() {
  if (isWorking()) return;
  for (int row = 0; row < items().size(); ++row) {
    ImageItem item = items().at(row);
    if (item.trashedOriginal || !fileExists(item.url)) continue;
    if (const auto* out = item.status.output()) {
      item.previousOutput = fromFsPath(out->output);
      // The new conversion adds its own saving, so each photo counts once.
      setLifetimeSaved(lifetimeSaved() - (out->originalBytes - out->newBytes));
      setLifetimePhotos(lifetimePhotos() - 1);
    } else {
      item.previousOutput.reset();
    }
    item.status = ItemStatus::queued();
    m_items.replace(row, item);
  }
  for (const ImageItem& item : items()) m_reportedIDs.remove(item.id);
  m_firstQueuedHint = 0;
  setHeroSaving(0);
  pump();
  itemsDidChange();
}
