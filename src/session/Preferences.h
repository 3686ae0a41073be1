// The user's choices as they are kept between runs, and how each stored value is read back.
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>

#include "Vocabulary.h"

// The keys under which each preference is stored.
namespace PreferenceKey {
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
}  // namespace PreferenceKey

struct Preferences {
  JXLConverter::QualityMode mode = JXLConverter::QualityMode::visual;
  std::optional<QString> customFolder;  // a local folder path
  bool useCustomFolder = false;
  bool maxEffort = false;
  JXLConverter::MaxSize maxSize = JXLConverter::MaxSize::original;
  bool notifyWhenDone = true;
  bool dockProgress = true;
  bool replaceOriginals = false;
  std::int64_t lifetimeSaved = 0;
  std::int64_t lifetimePhotos = 0;
  std::optional<QString> watchFolder;  // a local folder path
};

// Reads every preference once. Missing, damaged or foreign values fall back to the defaults
// above; nothing here fails.
Preferences readPreferences(const QSettings& settings);

// The stored form of a folder preference, and back: a file URL (a plain path is accepted on
// reading, as a hand-edited file may hold one).
QVariant storedFolder(const QString& path);
std::optional<QString> folderFromStored(const QVariant& value);
