// The preferences file: Nimbra's typed JSON storage for QSettings, and the typed reading of
// every preference from it.
#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include "FuzzInput.h"
#include "JsonSettings.h"
#include "Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::scratchFolder() / "nimbra.json";
  {
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    out.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QSettings settings(QString::fromStdString(file.string()), Platform::jsonSettingsFormat());
  for (const QString& key : settings.allKeys()) (void)settings.value(key);
  (void)readPreferences(settings);
  return 0;
}
