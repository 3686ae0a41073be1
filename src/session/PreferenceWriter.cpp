#include "PreferenceWriter.h"

PreferenceWriter::PreferenceWriter(QString path, QSettings::Format format)
    : m_path(std::move(path)), m_format(format) {
  m_thread.setMaxThreadCount(1);
}

PreferenceWriter::~PreferenceWriter() { waitForWrites(); }

void PreferenceWriter::set(const QString& key, const QVariant& value) {
  enqueue({key, value});
}

void PreferenceWriter::remove(const QString& key) { enqueue({key, std::nullopt}); }

void PreferenceWriter::waitForWrites() { m_thread.waitForDone(); }

void PreferenceWriter::enqueue(Change change) {
  std::lock_guard guard(m_lock);
  m_waiting.push_back(std::move(change));
  if (m_writing) return;  // the write under way takes this change along
  m_writing = true;
  m_thread.start([this] { writeWaiting(); });
}

void PreferenceWriter::writeWaiting() {
  // Made for each run of writes, so that it lives on the one thread that uses it.
  QSettings settings(m_path, m_format);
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
