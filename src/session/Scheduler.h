// The session's conversions: which queued photo starts when, within the conversion slots and
// the memory this machine gives them; pausing and stopping; and the session's end, a short while
// after the last photo has ended. Each conversion runs on a thread of its own, with the file
// work around it, and hands its outcome back; what is read of each photo before it converts is
// read once, off the main thread, when it is added. Used on the main thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "ConversionTask.h"
#include "Converter.h"
#include "ImageItem.h"
#include "ItemListModel.h"
#include "PlatformServices.h"
#include "PreferencesModel.h"
#include "WorkJournal.h"

class Scheduler final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Scheduler)

  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
  Q_PROPERTY(int running READ running NOTIFY runningChanged)
  Q_PROPERTY(int maxConcurrent READ maxConcurrent CONSTANT)
  Q_PROPERTY(int threadsPerJob READ threadsPerJob CONSTANT)

 public:
  struct Concurrency {
    int maxConcurrent;
    int threadsPerJob;
  };
  // The conversion slots and encoder threads for a machine of `processors` processors.
  static Concurrency concurrencyFor(int processors);

  struct Environment {
    JXLConverter::EncoderLocations encoders;
    std::shared_ptr<Platform::Trash> trash;
    QString journalFolder;
    bool proveReplacements = true;  // off only to measure what proving a result costs
    int processorCount = 0;         // 0: this machine's
    std::int64_t memoryBudget = 0;  // 0: this machine's (JXLConverter::conversionMemoryBudget())
    // The memory the system could give programs now; empty: this machine's.
    std::function<std::optional<std::int64_t>()> availableMemory;
    std::chrono::milliseconds endDelay{2200};  // from the last ending to the session's end
  };

  // Converts the queued photos of `items` with the choices of `preferences`.
  Scheduler(ItemListModel& items, const PreferencesModel& preferences, Environment environment,
            QObject* parent = nullptr);
  // Cancels the running conversions and waits for them (and for the clean-up of their files),
  // so that no encoder outlives the scheduler.
  ~Scheduler() override;

  bool isPaused() const { return m_isPaused; }
  int running() const { return m_running; }
  int maxConcurrent() const { return m_concurrency.maxConcurrent; }
  int threadsPerJob() const { return m_concurrency.threadsPerJob; }
  std::int64_t memoryBudget() const { return m_memoryBudget; }

  // Reads what the conversions of photos just added need to know, in list order and off the
  // main thread; each photo may start once its facts are known.
  void readFacts(const QList<ImageItem>& added);
  // Facts read already, on the caller's thread; none when the photo cannot be read. The photo
  // may start at the next pump().
  void setFacts(const QUuid& id, std::optional<JXLConverter::PhotoFacts> facts);
  // Photos that left the list.
  void forget(const QList<QUuid>& ids);

  // Starts the queued photos that may start now (or fails those too large for this machine).
  // True when a row changed, which statusesChanged has then announced.
  bool pump();
  Q_INVOKABLE void togglePause();
  // Cancels the queued photos and stops the running ones.
  Q_INVOKABLE void cancelAll();

 Q_SIGNALS:
  void isPausedChanged();
  void runningChanged();
  // A photo's conversion has ended and its row holds the outcome.
  void conversionEnded(const ImageItem& item);
  // Photos started, ended, failed before they could start or were cancelled.
  void statusesChanged();
  // Nothing is queued or working any more.
  void settled();
  // The session has ended: nothing was left queued or working for the end delay.
  void sessionEnded();

 private:
  struct Task;
  struct Facts {
    bool known = false;
    std::optional<JXLConverter::PhotoFacts> facts;  // none: the photo cannot be read
  };

  // True when a row changed.
  bool startWaiting();
  JXLConverter::ConvertOptions conversionOptions() const;
  JXLConverter::ConversionMemory plan(const QString& photo, const JXLConverter::PhotoFacts& facts,
                                      JXLConverter::ConvertOptions& options) const;
  void failTooLarge(int row);
  void start(int row, const JXLConverter::ConvertOptions& options, int effort, std::int64_t memory,
             bool alone);
  // Whether a photo of the list other than `id` made `file` or is to make it again.
  bool holdsResultOfAnother(const QUuid& id, const std::filesystem::path& file) const;
  void ended(const QUuid& id, const ConversionOutcome& outcome);
  void setRunning(int running);
  // Emits statusesChanged, then, when nothing is pending any more, settled and starts the wait
  // for the session's end.
  void changed();

  ItemListModel& m_items;
  const PreferencesModel& m_preferences;
  JXLConverter::EncoderLocations m_encoders;
  std::shared_ptr<Platform::Trash> m_trash;
  WorkJournal m_journal;
  bool m_proveReplacements = true;
  Concurrency m_concurrency{2, 1};
  std::int64_t m_memoryBudget = 0;
  std::function<std::optional<std::int64_t>()> m_availableMemory;

  QHash<QUuid, Facts> m_facts;
  QThreadPool m_factsReader;
  std::map<QUuid, std::unique_ptr<Task>> m_tasks;
  int m_running = 0;
  std::int64_t m_memoryInUse = 0;  // the foreseen peaks of the running conversions
  // Photos whose encoder was ended by its memory limit, waiting to run once more on their own,
  // with the highest effort that run may have.
  QHash<QUuid, int> m_retryAlone;
  bool m_aloneRunning = false;  // such a photo runs: nothing starts beside it
  bool m_isPaused = false;
  QTimer m_endTimer;
};
