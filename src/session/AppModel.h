// The one session model, as the views see it: a thin façade over the parts that each do one job
// (the photo list with its totals, the preferences, the scheduler of the conversions, the
// session's end, the watched folder, the previews), with the operations that span several of
// them: adding photos, reprocessing, clearing the list and showing results in the file manager.
// Used on the main thread only; conversions, folder walks and previews run elsewhere and hand
// plain values back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Encoders.h"
#include "FolderWatcher.h"
#include "ImageItem.h"
#include "ItemListModel.h"
#include "PlatformServices.h"
#include "PreferencesModel.h"
#include "Scheduler.h"
#include "SessionEnd.h"
#include "SettingsStore.h"
#include "ThumbnailLoader.h"

class AppModel final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(AppModel)

  // The parts.
  Q_PROPERTY(ItemListModel* items READ itemList CONSTANT)
  Q_PROPERTY(PreferencesModel* preferences READ preferencesModel CONSTANT)
  Q_PROPERTY(Scheduler* scheduler READ schedulerModel CONSTANT)
  Q_PROPERTY(SessionEnd* sessionEnd READ sessionEndModel CONSTANT)

  // What the list adds up to (`itemsChanged` announces every change).
  Q_PROPERTY(bool isWorking READ isWorking NOTIFY itemsChanged)
  Q_PROPERTY(int finishedCount READ finishedCount NOTIFY itemsChanged)
  Q_PROPERTY(qint64 totalOriginal READ totalOriginal NOTIFY itemsChanged)
  Q_PROPERTY(qint64 totalNew READ totalNew NOTIFY itemsChanged)
  Q_PROPERTY(double savedFraction READ savedFraction NOTIFY itemsChanged)
  Q_PROPERTY(double progress READ progress NOTIFY itemsChanged)
  Q_PROPERTY(bool canReprocess READ canReprocess NOTIFY canReprocessChanged)
  // The share saved, fixed when nothing is pending any more, for the progress panel's sweep.
  Q_PROPERTY(double heroSaving READ heroSaving NOTIFY heroSavingChanged)
  Q_PROPERTY(bool encoderAvailable READ encoderAvailable CONSTANT)
  // The photo the window's backdrop shows for the session: the first of the photos added last;
  // empty while the list is empty.
  Q_PROPERTY(QString backdropPhoto READ backdropPhoto NOTIFY backdropPhotoChanged)

 public:
  // What the model is built on. The defaults make the real model; tests inject the rest.
  struct Environment {
    std::shared_ptr<Platform::SettingsStore> settings;  // none: a store on the user's file
    Platform::Services services;
    std::optional<JXLConverter::EncoderLocations> encoders;  // none: the installed ones
    int processorCount = 0;                                  // 0: this machine's
    std::chrono::milliseconds endDelay{2200};                // from the last ending to the report
    std::chrono::milliseconds watchInterval{3000};  // between two looks at the watched folder
    QString journalFolder;                          // empty: the user's (defaultJournalFolder())
    bool proveReplacements = true;  // off only to measure what proving a result costs
    // Bytes of memory the conversions running at once may take together; 0: this machine's
    // (JXLConverter::conversionMemoryBudget()).
    std::int64_t memoryBudget = 0;
    // The memory the system could give programs now; empty: this machine's
    // (JXLConverter::availableMemory()).
    std::function<std::optional<std::int64_t>()> availableMemory;
    // Decode the photos' previews and the backdrop picture; off where no window shows them.
    bool previews = true;
  };

  explicit AppModel(Environment environment, QObject* parent = nullptr);
  ~AppModel() override;

  // The parts.
  ItemListModel* itemList() { return &m_items; }
  PreferencesModel& preferences() { return m_preferences; }
  const PreferencesModel& preferences() const { return m_preferences; }
  PreferencesModel* preferencesModel() { return &m_preferences; }
  Scheduler& scheduler() { return *m_scheduler; }
  const Scheduler& scheduler() const { return *m_scheduler; }
  Scheduler* schedulerModel() { return m_scheduler.get(); }
  SessionEnd& sessionEnd() { return m_sessionEnd; }
  const SessionEnd& sessionEnd() const { return m_sessionEnd; }
  SessionEnd* sessionEndModel() { return &m_sessionEnd; }
  FolderWatcher& watcher() { return m_watcher; }
  const FolderWatcher& watcher() const { return m_watcher; }
  // The preferences this model reads and writes.
  const std::shared_ptr<Platform::SettingsStore>& settings() const {
    return m_preferences.settings();
  }

  // The list.
  const QList<ImageItem>& items() const { return m_items.items(); }
  bool isWorking() const { return m_items.totals().pending > 0; }
  int finishedCount() const { return m_items.totals().converted; }
  qint64 totalOriginal() const { return m_items.totals().originalBytes; }
  qint64 totalNew() const { return m_items.totals().newBytes; }
  double savedFraction() const { return m_items.totals().savedFraction(); }
  double progress() const { return m_items.totals().progress(); }
  double heroSaving() const { return m_heroSaving; }
  bool encoderAvailable() const { return m_encoderAvailable; }
  // The preview of an item, by id; none until made.
  SharedBitmap thumbnail(const QUuid& id) const;
  QString backdropPhoto() const { return m_backdropPhoto; }
  const AsyncGate& thumbnailGate() const { return m_thumbnails.gate(); }

  // Adding photos: files and folders, as file URLs or as paths. `add` walks the folders and
  // reads what the conversions need to know of each photo off the main thread, and appends
  // what it found when the walk is done, in the order the calls came; `addPaths` does it all
  // before it returns.
  Q_INVOKABLE void add(const QList<QUrl>& urls);
  void addPaths(const QStringList& paths);
  // Whether photos handed to `add` are still being looked for.
  bool isAdding() const { return m_addsInFlight > 0; }
  Q_INVOKABLE void chooseFiles();

  // Folder panels for the destination (the choice applies once a folder is confirmed;
  // `cancelled` runs when the panel ends without one) and for the watched folder.
  Q_INVOKABLE void chooseFolder() { chooseFolder({}); }
  void chooseFolder(std::function<void()> cancelled);
  Q_INVOKABLE void chooseWatchFolder();
  // Starts watching the folder of the preferences; called once start-up has finished.
  Q_INVOKABLE void startWatching();

  // The list's actions.
  Q_INVOKABLE void clearFinished();
  bool canReprocess() const;
  Q_INVOKABLE void reprocess();

  // Showing results in the file manager: every result of the list, one item's result or its
  // original (in the Trash once it was replaced), the last report's results and folders, or
  // any files.
  Q_INVOKABLE void revealOutputs();
  Q_INVOKABLE void revealOutput(const QString& itemId);
  Q_INVOKABLE void revealOriginal(const QString& itemId);
  Q_INVOKABLE void revealReportResults();
  Q_INVOKABLE void openReportFolders();
  void reveal(const QStringList& paths);

 Q_SIGNALS:
  void itemsChanged();
  void canReprocessChanged();
  void heroSavingChanged();
  void backdropPhotoChanged();

 private:
  QList<ImageItem> appendPhotos(const QStringList& photos, const QList<qint64>& sizes);
  // Starts the queued photos that may start, and announces the list's change.
  void startWaiting();
  void setHeroSaving(double value);
  void setBackdropPhoto(const QString& photo);
  // The list changed: its totals, the launcher's progress and what may be reprocessed.
  void itemsDidChange();

  Platform::Services m_services;
  PreferencesModel m_preferences;
  ItemListModel m_items;
  SessionEnd m_sessionEnd;
  FolderWatcher m_watcher;
  std::unique_ptr<Scheduler> m_scheduler;
  bool m_encoderAvailable = false;
  bool m_previews = true;
  double m_heroSaving = 0;

  // Walks the folders handed to `add`, one request at a time, so that results keep their order.
  QThreadPool m_walker;
  int m_addsInFlight = 0;

  ThumbnailLoader m_thumbnails;
  QString m_backdropPhoto;
};
