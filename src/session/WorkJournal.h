// The journal of work in flight: before a conversion makes a work folder, sets a previous result
// aside, moves an original to the Trash or moves a result into an original's place, the step is
// recorded in Nimbra's state folder, and the record goes once the conversion has settled. After
// a crash, a kill or a power cut, resolveUnfinishedWork() (UnfinishedWork.h) reads what is left.
//
// Layout of the journal folder: each running process owns "<owner>.lock", which it holds locked
// (flock) for as long as it lives, and the folder "<owner>/" with one "<work ID>.json" per
// conversion in flight. The kernel drops the lock when the process ends, however it ends: a
// lock that can be taken belongs to a process that is gone.
#pragma once

#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

// $XDG_STATE_HOME/nimbra/journal (~/.local/state/nimbra/journal without it).
QString defaultJournalFolder();

// One conversion in flight. The work ID is a UUID that also names every work file of the
// conversion, so that nothing else can ever be taken for one of them.
struct WorkRecord {
  QString id;
  QString photo;
  QString workFolder;        // when the original is replaced: the hidden folder beside it
  QStringList partialFiles;  // the engine's work files of this conversion (exact paths)
  QString previousOutput;    // when an earlier result is set aside while its photo converts…
  QString setAside;          // …and its hidden name meanwhile
  QString result;            // once converted: the new result (in the work folder, when replacing)
  // Replacing the original, recorded before each move:
  qint64 trashedAfter = 0;  // ms since the epoch just before the original goes to the Trash
  QString trashLocation;    // where the original lies in the Trash, once known
  QString finalPath;        // the name the result takes at the original's place

  bool operator==(const WorkRecord&) const = default;
};

QByteArray toJson(const WorkRecord& record);
// None when the text is not a record with a valid work ID.
std::optional<WorkRecord> recordFromJson(const QByteArray& json);

class WorkJournal final {
 public:
  explicit WorkJournal(QString folder = defaultJournalFolder());
  // Removes this process's (then empty) part of the journal and gives its lock up.
  ~WorkJournal();
  WorkJournal(const WorkJournal&) = delete;
  WorkJournal& operator=(const WorkJournal&) = delete;

  // Records the current state of a conversion, in place of the earlier one. `durable` flushes
  // the record and its folder to the disk before returning: for a step that moves a user's
  // file. False when the journal cannot be written. Safe from any thread.
  bool write(const WorkRecord& record, bool durable);
  // The conversion has settled; its record goes.
  void clear(const WorkRecord& record);

  const QString& folder() const { return m_folder; }

 private:
  bool open();  // under m_lock
  QString recordPath(const WorkRecord& record) const;

  QString m_folder;
  std::mutex m_lock;
  int m_lockFile = -1;
  QString m_ownFolder;  // empty until the first record
};
