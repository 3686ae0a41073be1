#include "Scheduler.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "MemoryModel.h"
#include "OutputNames.h"
#include "Paths.h"
#include "Placement.h"
#include "WorkFiles.h"

namespace {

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

bool endedByMemoryLimit(const JXLConverter::Expected<JXLConverter::ConversionOutput>& result) {
  if (result) return false;
  const auto* error = std::get_if<JXLConverter::ConversionError>(&result.error());
  return error && error->kind() == JXLConverter::ConversionError::Kind::memoryExceeded;
}

}  // namespace

// One running conversion: its worker thread, which also settles the files around it.
struct Scheduler::Task {
  std::int64_t memory = 0;  // the conversion's foreseen peak, admitted against the budget
  int effort = 0;           // the encoder's, as planned
  bool alone = false;       // the second run of a photo ended by its memory limit
  std::jthread thread;
};

Scheduler::Concurrency Scheduler::concurrencyFor(int processors) {
  if (processors >= 12) return {6, processors / 6};
  if (processors >= 4) {
    const int conversions = processors / 2;
    return {conversions, std::max(1, processors / conversions)};
  }
  return {2, 1};
}

Scheduler::Scheduler(ItemListModel& items, const PreferencesModel& preferences,
                     Environment environment, QObject* parent)
    : QObject(parent),
      m_items(items),
      m_preferences(preferences),
      m_encoders(std::move(environment.encoders)),
      m_trash(std::move(environment.trash)),
      m_journal(environment.journalFolder.isEmpty() ? defaultJournalFolder()
                                                    : environment.journalFolder),
      m_proveReplacements(environment.proveReplacements),
      m_concurrency(concurrencyFor(environment.processorCount > 0 ? environment.processorCount
                                                                  : QThread::idealThreadCount())),
      m_memoryBudget(environment.memoryBudget > 0 ? environment.memoryBudget
                                                  : JXLConverter::conversionMemoryBudget()),
      m_availableMemory(environment.availableMemory ? std::move(environment.availableMemory) : [] {
        return JXLConverter::availableMemory();
      }) {
  // In list order, one photo at a time: the first photos are known first.
  m_factsReader.setMaxThreadCount(1);
  m_endTimer.setSingleShot(true);
  m_endTimer.setTimerType(Qt::PreciseTimer);
  m_endTimer.setInterval(environment.endDelay);
  connect(&m_endTimer, &QTimer::timeout, this, [this] {
    if (m_items.totals().pending == 0) emit sessionEnded();
  });
}

Scheduler::~Scheduler() {
  m_factsReader.clear();
  m_factsReader.waitForDone();
  m_endTimer.stop();
  for (auto& [id, task] : m_tasks) task->thread.request_stop();
  m_tasks.clear();  // joins each thread
}

// ---- What is known of each photo

void Scheduler::readFacts(const QList<ImageItem>& added) {
  for (const ImageItem& item : added) {
    m_facts.insert(item.id, Facts{});
    m_factsReader.start([this, id = item.id, photo = item.url] {
      auto facts = JXLConverter::readPhotoFacts(toFsPath(photo));
      // Posted to the scheduler, which waits for this thread before it goes.
      QMetaObject::invokeMethod(
          this,
          [this, id, facts = std::move(facts)] {
            if (m_items.rowOf(id) < 0) return;  // cleared meanwhile
            setFacts(id, facts);
            pump();
          },
          Qt::QueuedConnection);
    });
  }
}

void Scheduler::setFacts(const QUuid& id, std::optional<JXLConverter::PhotoFacts> facts) {
  m_facts.insert(id, Facts{true, std::move(facts)});
}

void Scheduler::forget(const QList<QUuid>& ids) {
  for (const QUuid& id : ids) m_facts.remove(id);
}

// ---- Starting

bool Scheduler::pump() {
  if (!startWaiting()) return false;
  changed();
  return true;
}

// A photo starts only when the memory its conversion foresees fits beside the conversions
// running: one too large to run beside them waits, in list order, until enough have ended, and
// runs alone at worst; one too large even alone at the encoder's lowest effort fails at once. A
// photo whose encoder was ended by its memory limit runs once more with nothing beside it.
bool Scheduler::startWaiting() {
  if (m_isPaused) return false;
  bool changedRows = false;
  while (m_running < maxConcurrent() && !m_aloneRunning) {
    const int row = m_items.firstQueued();
    if (row < 0) break;
    const ImageItem& item = m_items.items().at(row);
    const Facts known = m_facts.value(item.id, Facts{true, std::nullopt});
    if (!known.known) break;  // its facts are on their way, and it is next
    const auto retry = m_retryAlone.constFind(item.id);
    const bool alone = retry != m_retryAlone.cend();
    if (alone && m_running > 0) break;
    JXLConverter::ConvertOptions options = conversionOptions();
    if (alone) {
      options.effort = std::min(options.effort, *retry);
      options.assumeFlattest = true;
    }
    // A photo whose header cannot be read fails in its conversion, before it needs anything.
    std::optional<JXLConverter::ConversionMemory> needs;
    if (known.facts) {
      options.facts = known.facts;
      needs = plan(item.url, *known.facts, options);
    }
    if (needs && !needs->fits) {
      failTooLarge(row);
      changedRows = true;
      continue;
    }
    const std::int64_t memory = needs ? needs->peak : 0;
    if (m_memoryInUse + memory > m_memoryBudget) break;
    start(row, options, needs ? needs->effort : options.effort, memory, alone);
    changedRows = true;
  }
  return changedRows;
}

JXLConverter::ConvertOptions Scheduler::conversionOptions() const {
  const Preferences& prefs = m_preferences.values();
  return {
      .mode = prefs.mode,
      .effort = prefs.maxEffort ? 9 : 7,
      .threads = threadsPerJob(),
      .maxPixels = JXLConverter::pixels(prefs.maxSize),
      .overwrite = !prefs.replaceOriginals,
      .memoryBudget = m_memoryBudget,
  };
}

// The encoder's effort is the highest whose peak fits what the photo may have on its own: the
// budget, or less while the machine's other programs leave less free (counting back what
// Nimbra's running conversions hold), so that a large photo never pushes the machine into swap.
// When only the whole budget fits it, it still runs, as the budget allows.
JXLConverter::ConversionMemory Scheduler::plan(const QString& photo,
                                               const JXLConverter::PhotoFacts& facts,
                                               JXLConverter::ConvertOptions& options) const {
  const auto file = toFsPath(photo);
  options.memoryBudget = m_memoryBudget;
  if (const auto available = m_availableMemory()) {
    const std::int64_t room = JXLConverter::usableMemory(*available + m_memoryInUse);
    if (room < m_memoryBudget) {
      JXLConverter::ConvertOptions within = options;
      within.memoryBudget = std::max<std::int64_t>(room, 1);
      const auto needs = JXLConverter::conversionMemory(file, facts, within);
      if (needs.fits) {
        options = within;
        return needs;
      }
    }
  }
  return JXLConverter::conversionMemory(file, facts, options);
}

void Scheduler::failTooLarge(int row) {
  ImageItem item = m_items.items().at(row);
  item.status = ItemStatus::failed(
      QString::fromStdString(JXLConverter::ConversionError::tooLarge().errorDescription()));
  item.mode = m_preferences.mode();
  item.maxSize = m_preferences.maxSize();
  m_items.replace(row, item);
}

bool Scheduler::holdsResultOfAnother(const QUuid& id, const std::filesystem::path& file) const {
  // Results are spelt as the engine hands their names out, so equal names are one file.
  return std::ranges::any_of(m_items.items(), [&](const ImageItem& item) {
    if (item.id == id) return false;
    const auto* result = item.status.output();
    // An earlier result of a photo that converts again is still that photo's.
    return (result && result->output == file) ||
           (item.previousOutput && toFsPath(*item.previousOutput) == file);
  });
}

void Scheduler::start(int row, const JXLConverter::ConvertOptions& options, int effort,
                      std::int64_t memory, bool alone) {
  ImageItem item = m_items.items().at(row);
  item.status = ItemStatus::working();
  item.mode = m_preferences.mode();
  item.maxSize = m_preferences.maxSize();

  ConversionPlan plan;
  plan.workID = QString::fromStdString(JXLConverter::newUUID());
  plan.photo = item.url;
  plan.replaceOriginal = m_preferences.replaceOriginals();
  if (plan.replaceOriginal) {
    plan.destination = newWorkFolder(item.url, plan.workID);
    item.outputFolder = QFileInfo(item.url).absolutePath();
  } else {
    plan.destination = m_preferences.outputFolder(item.url);
    item.outputFolder = plan.destination;
  }
  plan.previousOutput = item.previousOutput;
  plan.options = options;
  // A photo replaces its own earlier result, never another photo's (two photos of one name sent
  // to one folder, or p.jpg beside p.png): that one keeps its file, and this one takes the next
  // free name.
  const auto usualOutput =
      JXLConverter::usualOutputURL(toFsPath(plan.destination), toFsPath(item.url),
                                   JXLConverter::fileExtension(plan.options.mode));
  if (plan.options.overwrite && holdsResultOfAnother(item.id, usualOutput))
    plan.options.overwrite = false;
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
    auto outcome = runConversion(plan, stop, m_journal, m_trash.get());
    // The scheduler outlives this thread (its destructor joins it), so `this` is safe here; the
    // call runs on the main thread.
    QMetaObject::invokeMethod(
        this, [this, id, outcome] { ended(id, outcome); }, Qt::QueuedConnection);
  });
  m_tasks[id] = std::move(task);
}

// ---- Ending

void Scheduler::ended(const QUuid& id, const ConversionOutcome& outcome) {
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
    ImageItem item = m_items.items().at(row);
    item.status = ItemStatus::queued();
    m_items.replace(row, item);
    m_retryAlone.insert(id, std::max(task->effort - 1, 1));
    startWaiting();
    changed();
    return;
  }
  // The next photo starts first: the views that follow the ended one and the totals written to
  // the disk keep the main thread a while, and the freed core would wait for them.
  startWaiting();

  if (row >= 0) {
    ImageItem item = m_items.items().at(row);
    item.status = statusFor(outcome.result, taskCancelled);
    if (outcome.trashedOriginal) item.trashedOriginal = outcome.trashedOriginal;
    m_items.replace(row, item);
    emit conversionEnded(item);
  }
  changed();
}

void Scheduler::changed() {
  emit statusesChanged();
  if (m_items.totals().pending > 0) return;
  emit settled();
  // Restarted by every ending, so photos added meanwhile put the end off until they too have
  // ended.
  m_endTimer.start();
}

void Scheduler::setRunning(int running) {
  if (running == m_running) return;
  m_running = running;
  emit runningChanged();
}

// ---- Pausing and stopping

void Scheduler::togglePause() {
  m_isPaused = !m_isPaused;
  emit isPausedChanged();
  pump();
}

void Scheduler::cancelAll() {
  m_retryAlone.clear();
  for (int row = 0; row < m_items.items().size(); ++row) {
    if (m_items.items().at(row).status.kind() != ItemKind::queued) continue;
    ImageItem item = m_items.items().at(row);
    item.status = ItemStatus::cancelled();
    m_items.replace(row, item);
  }
  for (auto& [id, task] : m_tasks) task->thread.request_stop();
  if (m_isPaused) {
    m_isPaused = false;
    emit isPausedChanged();
  }
  // With nothing running, no ending will start the wait for the session's end: this does.
  changed();
}
