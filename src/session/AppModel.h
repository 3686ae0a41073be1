// The one session model: the photo list, the scheduler that converts it, where results land,
// the end of a session, the preferences, the watched folder and reprocessing. Used on the main
// thread only; conversions and previews run elsewhere and hand plain values back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "ConversionTask.h"
#include "Encoders.h"
#include "ImageItem.h"
#include "ItemListModel.h"
#include "PlatformServices.h"
#include "Preferences.h"
#include "SessionReport.h"
#include "SettingsStore.h"
#include "ThumbnailLoader.h"
#include "WorkJournal.h"

class AppModel final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(AppModel)

  // The list and what is derived from it (every read recomputes; `itemsChanged` announces it).
  Q_PROPERTY(ItemListModel* items READ itemList CONSTANT)
  Q_PROPERTY(bool isWorking READ isWorking NOTIFY itemsChanged)
  Q_PROPERTY(int finishedCount READ finishedCount NOTIFY itemsChanged)
  Q_PROPERTY(qint64 totalOriginal READ totalOriginal NOTIFY itemsChanged)
  Q_PROPERTY(qint64 totalNew READ totalNew NOTIFY itemsChanged)
  Q_PROPERTY(double savedFraction READ savedFraction NOTIFY itemsChanged)
  Q_PROPERTY(double progress READ progress NOTIFY itemsChanged)
  Q_PROPERTY(bool canReprocess READ canReprocess NOTIFY canReprocessChanged)
  Q_PROPERTY(double heroSaving READ heroSaving NOTIFY heroSavingChanged)

  // The scheduler.
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
  Q_PROPERTY(int running READ running NOTIFY runningChanged)
  Q_PROPERTY(int maxConcurrent READ maxConcurrent CONSTANT)
  Q_PROPERTY(int threadsPerJob READ threadsPerJob CONSTANT)
  Q_PROPERTY(bool encoderAvailable READ encoderAvailable CONSTANT)
  // The launcher badge, e.g. "38%"; empty when none is shown.
  Q_PROPERTY(QString dockBadge READ dockBadge NOTIFY dockBadgeChanged)

  // What the windows show.
  Q_PROPERTY(
      bool isDropTargeted READ isDropTargeted WRITE setDropTargeted NOTIFY isDropTargetedChanged)
  Q_PROPERTY(bool showOptions READ showOptions WRITE setShowOptions NOTIFY showOptionsChanged)
  Q_PROPERTY(bool hasBackdropImage READ hasBackdropImage NOTIFY backdropImageChanged)
  // The photo the window's backdrop shows for the session: the first of the photos added last;
  // empty while the list is empty.
  Q_PROPERTY(QString backdropPhoto READ backdropPhoto NOTIFY backdropPhotoChanged)
  // A SessionReport while one is on show; assigning null closes it.
  Q_PROPERTY(QVariant report READ reportValue WRITE setReportValue NOTIFY reportChanged)
  // The open sections of the report window, by their (untranslated) titles.
  Q_PROPERTY(QStringList expandedSections READ expandedSections WRITE setExpandedSections NOTIFY
                 expandedSectionsChanged)
  // The CompareModel on show; assigning null closes it.
  Q_PROPERTY(QObject* compare READ compare WRITE setCompare NOTIFY compareChanged)
  Q_PROPERTY(QString destinationLabel READ destinationLabel NOTIFY destinationLabelChanged)

  // Preferences: every assignment is stored at once.
  Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
  Q_PROPERTY(int maxSize READ maxSizeValue WRITE setMaxSizeValue NOTIFY maxSizeChanged)
  Q_PROPERTY(
      QUrl customFolder READ customFolderUrl WRITE setCustomFolderUrl NOTIFY customFolderChanged)
  Q_PROPERTY(bool useCustomFolder READ useCustomFolder WRITE setUseCustomFolder NOTIFY
                 useCustomFolderChanged)
  Q_PROPERTY(bool maxEffort READ maxEffort WRITE setMaxEffort NOTIFY maxEffortChanged)
  Q_PROPERTY(
      bool notifyWhenDone READ notifyWhenDone WRITE setNotifyWhenDone NOTIFY notifyWhenDoneChanged)
  Q_PROPERTY(bool dockProgress READ dockProgress WRITE setDockProgress NOTIFY dockProgressChanged)
  Q_PROPERTY(bool replaceOriginals READ replaceOriginals WRITE setReplaceOriginals NOTIFY
                 replaceOriginalsChanged)
  Q_PROPERTY(
      qint64 lifetimeSaved READ lifetimeSaved WRITE setLifetimeSaved NOTIFY lifetimeSavedChanged)
  Q_PROPERTY(qint64 lifetimePhotos READ lifetimePhotos WRITE setLifetimePhotos NOTIFY
                 lifetimePhotosChanged)
  Q_PROPERTY(QUrl watchFolder READ watchFolderUrl WRITE setWatchFolderUrl NOTIFY watchFolderChanged)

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
  };

  struct Concurrency {
    int maxConcurrent;
    int threadsPerJob;
  };
  // The conversion slots and encoder threads for a machine of `processors` processors.
  static Concurrency concurrencyFor(int processors);

  explicit AppModel(Environment environment, QObject* parent = nullptr);
  // Cancels running conversions and waits for them (and for the clean-up of their files), so
  // that no encoder outlives the model.
  ~AppModel() override;

  // The preferences this model reads and writes.
  const std::shared_ptr<Platform::SettingsStore>& settings() const { return m_settings; }

  // The list.
  ItemListModel* itemList() { return &m_items; }
  const QList<ImageItem>& items() const { return m_items.items(); }
  bool isWorking() const;
  QList<JXLConverter::ConversionOutput> finished() const;
  int finishedCount() const { return static_cast<int>(finished().size()); }
  qint64 totalOriginal() const;
  qint64 totalNew() const;
  double savedFraction() const;
  double progress() const;
  double heroSaving() const { return m_heroSaving; }
  // The preview of an item, by id; none until made.
  SharedBitmap thumbnail(const QUuid& id) const;
  SharedBitmap backdropImage() const { return m_backdropImage; }
  bool hasBackdropImage() const { return m_backdropImage != nullptr; }
  QString backdropPhoto() const { return m_backdropPhoto; }
  const AsyncGate& thumbnailGate() const { return m_thumbnails.gate(); }

  // Adding photos: files and folders, as file URLs or as paths. `add` walks the folders off
  // the main thread and appends what it found when the walk is done, in the order the calls
  // came; `addPaths` does it all before it returns.
  Q_INVOKABLE void add(const QList<QUrl>& urls);
  void addPaths(const QStringList& paths);
  // Whether photos handed to `add` are still being looked for.
  bool isAdding() const { return m_addsInFlight > 0; }
  Q_INVOKABLE void chooseFiles();

  // The scheduler.
  bool isPaused() const { return m_isPaused; }
  int running() const { return m_running; }
  int maxConcurrent() const { return m_concurrency.maxConcurrent; }
  std::int64_t memoryBudget() const { return m_memoryBudget; }
  int threadsPerJob() const { return m_concurrency.threadsPerJob; }
  bool encoderAvailable() const { return m_encoderAvailable; }
  Q_INVOKABLE void togglePause();
  Q_INVOKABLE void cancelAll();

  // Placement.
  QString outputFolder(const QString& photo) const;
  QString destinationLabel() const;
  Q_INVOKABLE void chooseFolder() { chooseFolder(nullptr); }
  // The same panel; `cancelled` is called when it closes without a folder.
  void chooseFolder(std::function<void()> cancelled);

  // The end of a session and the list's actions.
  const std::optional<SessionReport>& report() const { return m_report; }
  QVariant reportValue() const;
  void setReportValue(const QVariant& value);
  void clearReport();
  const QSet<QUuid>& reportedIDs() const { return m_reportedIDs; }
  QStringList expandedSections() const { return m_expandedSections; }
  void setExpandedSections(const QStringList& sections);
  QString dockBadge() const { return m_dockBadge; }
  QObject* compare() const { return m_compare; }
  void setCompare(QObject* compare);
  Q_INVOKABLE void clearFinished();
  Q_INVOKABLE void revealOutputs();
  // One item's result, or its original (in the Trash once it was replaced), in the file manager.
  Q_INVOKABLE void revealOutput(const QString& itemId);
  Q_INVOKABLE void revealOriginal(const QString& itemId);
  // The report on show: its results selected in the file manager, its folders opened there.
  Q_INVOKABLE void revealReportResults();
  Q_INVOKABLE void openReportFolders();
  // The result of the comparison on show, selected in the file manager.
  Q_INVOKABLE void revealComparedResult();
  void openCompare(const ImageItem& item);
  Q_INVOKABLE void openCompare(const QString& itemId);

  // Window state.
  bool isDropTargeted() const { return m_isDropTargeted; }
  void setDropTargeted(bool targeted);
  bool showOptions() const { return m_showOptions; }
  void setShowOptions(bool show);

  // Preferences.
  JXLConverter::QualityMode mode() const { return m_prefs.mode; }
  void setMode(JXLConverter::QualityMode mode);
  QString modeName() const;
  void setModeName(const QString& raw);  // an unknown raw value changes nothing
  JXLConverter::MaxSize maxSize() const { return m_prefs.maxSize; }
  void setMaxSize(JXLConverter::MaxSize size);
  int maxSizeValue() const { return JXLConverter::rawValue(m_prefs.maxSize); }
  void setMaxSizeValue(int raw);  // an unknown raw value changes nothing
  std::optional<QString> customFolder() const { return m_prefs.customFolder; }
  void setCustomFolder(const std::optional<QString>& folder);
  QUrl customFolderUrl() const;
  void setCustomFolderUrl(const QUrl& url);
  bool useCustomFolder() const { return m_prefs.useCustomFolder; }
  void setUseCustomFolder(bool use);
  bool maxEffort() const { return m_prefs.maxEffort; }
  void setMaxEffort(bool on);
  bool notifyWhenDone() const { return m_prefs.notifyWhenDone; }
  void setNotifyWhenDone(bool on);
  bool dockProgress() const { return m_prefs.dockProgress; }
  void setDockProgress(bool on);
  bool replaceOriginals() const { return m_prefs.replaceOriginals; }
  void setReplaceOriginals(bool on);
  qint64 lifetimeSaved() const { return m_prefs.lifetimeSaved; }
  void setLifetimeSaved(qint64 bytes);
  qint64 lifetimePhotos() const { return m_prefs.lifetimePhotos; }
  void setLifetimePhotos(qint64 photos);
  std::optional<QString> watchFolder() const { return m_prefs.watchFolder; }
  void setWatchFolder(const std::optional<QString>& folder);
  QUrl watchFolderUrl() const;
  void setWatchFolderUrl(const QUrl& url);

  // The watched folder.
  Q_INVOKABLE void startWatching();
  Q_INVOKABLE void chooseWatchFolder();
  bool isWatching() const { return m_watchTimer.isActive(); }
  const QSet<QString>& watchSeen() const { return m_watchSeen; }

  // Reprocessing.
  bool canReprocess() const;
  Q_INVOKABLE void reprocess();

 Q_SIGNALS:
  void itemsChanged();
  void canReprocessChanged();
  void heroSavingChanged();
  void isPausedChanged();
  void runningChanged();
  void dockBadgeChanged();
  void isDropTargetedChanged();
  void showOptionsChanged();
  void backdropImageChanged();
  void backdropPhotoChanged();
  void reportChanged();
  void expandedSectionsChanged();
  void compareChanged();
  void destinationLabelChanged();
  void modeChanged();
  void maxSizeChanged();
  void customFolderChanged();
  void useCustomFolderChanged();
  void maxEffortChanged();
  void notifyWhenDoneChanged();
  void dockProgressChanged();
  void replaceOriginalsChanged();
  void lifetimeSavedChanged();
  void lifetimePhotosChanged();
  void watchFolderChanged();
  // The session has ended and `report` holds its summary (also when nothing was left to
  // report: then `report` is unchanged).
  void sessionEnded();

 private:
  struct Task;

  void appendPhotos(const QStringList& photos, const QList<qint64>& sizes);
  void reveal(const QString& path);
  // Starts the waiting photos that may run now, then brings the launcher up to date.
  void pump();
  void startWaiting();
  JXLConverter::ConvertOptions conversionOptions() const;
  std::optional<JXLConverter::ConversionMemory> planMemory(
      const QString& photo, JXLConverter::ConvertOptions& options) const;
  void startConversion(int row, const JXLConverter::ConvertOptions& options, int effort,
                       std::int64_t memory, bool alone);
  void failTooLarge(int row);
  void conversionEnded(const QUuid& id, const ConversionOutcome& outcome);
  void finishSession();
  void notifyFinished(const SessionReport& report);
  void updateDock();
  void watchPass();
  void setHeroSaving(double value);
  void setBackdropPhoto(const QString& photo);
  void setRunning(int running);
  void itemsDidChange();
  void store(const char* key, const QVariant& value);
  void remove(const char* key);

  Platform::Services m_services;
  JXLConverter::EncoderLocations m_encoders;
  WorkJournal m_journal;
  bool m_proveReplacements = true;
  std::shared_ptr<Platform::SettingsStore> m_settings;
  Preferences m_prefs;
  Concurrency m_concurrency{2, 1};
  bool m_encoderAvailable = false;

  ItemListModel m_items;
  double m_heroSaving = 0;
  int m_firstQueuedHint = 0;  // no queued item lies above this row

  std::map<QUuid, std::unique_ptr<Task>> m_tasks;
  int m_running = 0;
  std::int64_t m_memoryBudget = 0;
  std::int64_t m_memoryInUse = 0;  // the foreseen peaks of the running conversions
  std::function<std::optional<std::int64_t>()> m_availableMemory;
  // Photos whose encoder was ended by its memory limit, waiting to run once more on their own,
  // with the highest effort that run may have.
  QHash<QUuid, int> m_retryAlone;
  bool m_aloneRunning = false;  // such a photo runs: nothing starts beside it
  bool m_isPaused = false;
  QString m_dockBadge;
  QTimer m_endTimer;

  // Walks the folders handed to `add`, one request at a time, so that results keep their order.
  QThreadPool m_walker;
  int m_addsInFlight = 0;

  ThumbnailLoader m_thumbnails;
  SharedBitmap m_backdropImage;
  QString m_backdropPhoto;

  std::optional<SessionReport> m_report;
  QSet<QUuid> m_reportedIDs;
  QStringList m_expandedSections;
  QPointer<QObject> m_compare;
  bool m_isDropTargeted = false;
  bool m_showOptions = false;

  QTimer m_watchTimer;
  QSet<QString> m_watchSeen;
  QHash<QString, qint64> m_watchSizes;
};
