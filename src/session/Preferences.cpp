/*
 * Reads each stored preference once into a Preferences value and checks the stored type wherever a
 * wrong type would otherwise be taken for a choice. Booleans that default to true keep that
 * default unless a real bool was stored. The mode must be a string. The byte total is read through
 * a double, guarded against values that no 64-bit counter can hold.
 */
#include "Preferences.h"

#include <cmath>
#include <limits>

namespace {

// Only a stored bool counts. A string or a number, even one that would convert, keeps the
// fallback.
bool storedBoolOr(const QVariant& value, bool fallback) {
  return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// A total kept as a double; a value no counter can hold (not finite, beyond 64 bits) reads as 0.
std::int64_t wholeBytes(const QVariant& value) {
  const double stored = value.toDouble();
  constexpr double limit = 9223372036854775808.0;  // 2^63
  // 2^63 is the first double past the int64 range, and -2^63 itself still fits. For example, 1e19
  // and NaN both read as 0, and 12.7 reads as 12 through the truncation.
  if (!std::isfinite(stored) || stored >= limit || stored < -limit) return 0;
  return static_cast<std::int64_t>(std::trunc(stored));
}

}  // namespace

Preferences readPreferences(const Platform::SettingsStore& settings) {
  using namespace JXLConverter;
  using namespace Platform;
  Preferences p;
  const QVariant mode = settings.value(SettingsKey::mode);
  // A missing or non-string mode keeps the default visual, and an unknown string falls back to
  // visual as well.
  if (mode.typeId() == QMetaType::QString)
    p.mode = qualityModeFromRaw(mode.toString().toStdString()).value_or(QualityMode::visual);
  p.maxSize =
      maxSizeFromRaw(settings.value(SettingsKey::maxSize).toLongLong()).value_or(MaxSize::original);
  p.notifyWhenDone = storedBoolOr(settings.value(SettingsKey::notifyWhenDone), true);
  p.dockProgress = storedBoolOr(settings.value(SettingsKey::dockProgress), true);
  // These default to false, and toBool of a missing value is false, so they need no type check.
  p.useCustomFolder = settings.value(SettingsKey::useCustomFolder).toBool();
  p.maxEffort = settings.value(SettingsKey::maxEffort).toBool();
  p.replaceOriginals = settings.value(SettingsKey::replaceOriginals).toBool();
  p.customFolder = folderFromStored(settings.value(SettingsKey::customFolder));
  p.watchFolder = folderFromStored(settings.value(SettingsKey::watchFolder));
  p.lifetimeSaved = wholeBytes(settings.value(SettingsKey::lifetimeSaved));
  p.lifetimePhotos = settings.value(SettingsKey::lifetimePhotos).toLongLong();
  return p;
}
