// Nimbra's one preferences file, as every part of the program reads and writes it. The file is
// read once, when the store is made; from then on the store answers from memory, and every
// assignment is written, in the order made, on a thread of the store's own. The caller never
// waits for the disk: each write ends in flushes that take tens of milliseconds, sometimes more
// while the encoders write their results beside them, and the window's thread would stand still
// for them.
#pragma once

#include <QSettings>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {

// Every key of the preferences file.
namespace SettingsKey {
// The conversions and the session.
inline constexpr auto mode = "mode";
inline constexpr auto customFolder = "customFolder";
inline constexpr auto useCustomFolder = "useCustomFolder";
inline constexpr auto maxEffort = "maxEffort";
inline constexpr auto maxSize = "maxSize";
inline constexpr auto notifyWhenDone = "notifyWhenDone";
inline constexpr auto dockProgress = "dockProgress";
inline constexpr auto replaceOriginals = "replaceOriginals";
inline constexpr auto lifetimeSaved = "lifetimeSaved";
inline constexpr auto lifetimePhotos = "lifetimePhotos";
inline constexpr auto watchFolder = "watchFolder";
// The interface language: the preferred-language list, its first element the choice.
inline constexpr auto languages = "AppleLanguages";
// The backdrop: "landscapes" or "folder", and the user's photo folder.
inline constexpr auto wallpaperSource = "wallpaperSource";
inline constexpr auto wallpaperFolder = "wallpaperFolder";
// The main window's place and size, and the folder the open panel showed last.
inline constexpr auto mainWindowFrame = "mainWindowFrame";
inline constexpr auto chooserFolder = "chooserFolder";
}  // namespace SettingsKey

// The stored form of a folder preference, and back: a file URL (a plain path is accepted on
// reading, as a hand-edited file may hold one); anything else reads as no folder.
QVariant storedFolder(const QString& path);
std::optional<QString> folderFromStored(const QVariant& value);

class SettingsStore {
 public:
  // The file at `path`; empty: the user's (defaultSettingsPath()).
  explicit SettingsStore(const QString& path = {});
  // Waits for the writes still to be made.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  QString path() const { return m_path; }

  // The value as read from the file or assigned since; an invalid QVariant when there is none.
  // Used on the thread that made the store.
  QVariant value(const char* key) const;
  void set(const char* key, const QVariant& value);
  void remove(const char* key);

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

  QString m_path;
  QVariantMap m_values;
  std::mutex m_lock;
  std::vector<Change> m_waiting;  // guarded by m_lock
  bool m_writing = false;         // guarded by m_lock: a write is queued or under way
  QThreadPool m_writer;
};

}  // namespace Platform
