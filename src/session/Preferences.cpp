#include "Preferences.h"

#include <QUrl>
#include <cmath>
#include <limits>

namespace {

bool storedBoolOr(const QVariant& value, bool fallback) {
  return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// A total kept as a double; a value no counter can hold (not finite, beyond 64 bits) reads as 0.
std::int64_t wholeBytes(const QVariant& value) {
  const double stored = value.toDouble();
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(stored) || stored >= limit || stored < -limit) return 0;
  return static_cast<std::int64_t>(std::trunc(stored));
}

}  // namespace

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

Preferences readPreferences(const QSettings& settings) {
  using namespace JXLConverter;
  Preferences p;
  const QVariant mode = settings.value(PreferenceKey::mode);
  if (mode.typeId() == QMetaType::QString)
    p.mode = qualityModeFromRaw(mode.toString().toStdString()).value_or(QualityMode::visual);
  p.maxSize = maxSizeFromRaw(settings.value(PreferenceKey::maxSize).toLongLong())
                  .value_or(MaxSize::original);
  p.notifyWhenDone = storedBoolOr(settings.value(PreferenceKey::notifyWhenDone), true);
  p.dockProgress = storedBoolOr(settings.value(PreferenceKey::dockProgress), true);
  p.useCustomFolder = settings.value(PreferenceKey::useCustomFolder).toBool();
  p.maxEffort = settings.value(PreferenceKey::maxEffort).toBool();
  p.replaceOriginals = settings.value(PreferenceKey::replaceOriginals).toBool();
  p.customFolder = folderFromStored(settings.value(PreferenceKey::customFolder));
  p.watchFolder = folderFromStored(settings.value(PreferenceKey::watchFolder));
  p.lifetimeSaved = wholeBytes(settings.value(PreferenceKey::lifetimeSaved));
  p.lifetimePhotos = settings.value(PreferenceKey::lifetimePhotos).toLongLong();
  return p;
}
