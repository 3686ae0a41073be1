// Writes the preferences to their settings file on a thread of its own. Every assignment is
// written, in the order made, but the caller never waits for the disk: each write ends in
// flushes to the disk, which take tens of milliseconds, sometimes more, while the encoders
// write their results beside them, and the window's thread would stand still for them.
#pragma once

#include <QSettings>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <mutex>
#include <optional>
#include <vector>

class PreferenceWriter {
 public:
  PreferenceWriter(QString path, QSettings::Format format);
  // Waits for the writes still to be made.
  ~PreferenceWriter();
  PreferenceWriter(const PreferenceWriter&) = delete;
  PreferenceWriter& operator=(const PreferenceWriter&) = delete;

  void set(const QString& key, const QVariant& value);
  void remove(const QString& key);
  // Returns once every assignment made so far is on the disk.
  void waitForWrites();

 private:
  struct Change {
    QString key;
    std::optional<QVariant> value;  // none removes the key
  };
  void enqueue(Change change);
  // On the writer's thread: makes the changes waiting, then flushes them to the disk at once.
  void writeWaiting();

  const QString m_path;
  const QSettings::Format m_format;
  std::mutex m_lock;
  std::vector<Change> m_waiting;  // guarded by m_lock
  bool m_writing = false;         // guarded by m_lock: a write is queued or under way
  QThreadPool m_thread;
};
