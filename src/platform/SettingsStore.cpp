#include "SettingsStore.h"

#include <QUrl>

#include "JsonSettings.h"

namespace Platform {

QVariant storedFolder(const QString& path) { return QUrl::fromLocalFile(path); }

std::optional<QString> folderFromStored(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  QUrl url;
  if (value.typeId() == QMetaType::QUrl) {
    url = value.toUrl();
  } else if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text);
  }
  if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
  return url.toLocalFile();
}

SettingsStore::SettingsStore(const QString& path) {
  const QSettings settings(path.isEmpty() ? defaultSettingsPath() : path, jsonSettingsFormat());
  m_path = settings.fileName();
  for (const QString& key : settings.allKeys()) m_values.insert(key, settings.value(key));
  m_writer.setMaxThreadCount(1);
}

SettingsStore::~SettingsStore() { waitForWrites(); }

QVariant SettingsStore::value(const char* key) const { return m_values.value(QLatin1String(key)); }

void SettingsStore::set(const char* key, const QVariant& value) {
  const QString name = QLatin1String(key);
  m_values.insert(name, value);
  enqueue({name, value});
}

void SettingsStore::remove(const char* key) {
  const QString name = QLatin1String(key);
  m_values.remove(name);
  enqueue({name, std::nullopt});
}

void SettingsStore::waitForWrites() { m_writer.waitForDone(); }

void SettingsStore::enqueue(Change change) {
  std::lock_guard guard(m_lock);
  m_waiting.push_back(std::move(change));
  if (m_writing) return;  // the write under way takes this change along
  m_writing = true;
  m_writer.start([this] { writeWaiting(); });
}

void SettingsStore::writeWaiting() {
  // Made for each run of writes, so that it lives on the one thread that uses it; QSettings
  // reads the file again before it writes, so keys that another program changed meanwhile stay
  // as that program left them.
  QSettings settings(m_path, jsonSettingsFormat());
  for (;;) {
    std::vector<Change> changes;
    {
      std::lock_guard guard(m_lock);
      if (m_waiting.empty()) {
        m_writing = false;
        return;
      }
      changes.swap(m_waiting);
    }
    for (const Change& change : changes) {
      if (change.value)
        settings.setValue(change.key, *change.value);
      else
        settings.remove(change.key);
    }
    settings.sync();
  }
}

}  // namespace Platform
