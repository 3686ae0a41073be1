// The user's choices as they are kept between runs, and how each stored value is read back.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "SettingsStore.h"
#include "Vocabulary.h"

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
Preferences readPreferences(const Platform::SettingsStore& settings);
