/*
 * Checks readPreferences on a JSON settings file written through QSettings. Missing keys give the
 * defaults, and each unusable value falls back to its own default without affecting the others.
 * Usable values are read back: a URL stored as customFolder comes back as a local path, and a
 * fractional saved total loses its fraction.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <limits>

#include "JsonSettings.h"
#include "Paths.h"
#include "Preferences.h"
#include "SettingsStore.h"
#include "TempDir.h"

using JXLConverter::MaxSize;
using JXLConverter::QualityMode;

class StoredPreferences : public testing::Test {
 protected:
  // The QSettings lives in its own scope, so the file is written and closed when it is destroyed,
  // before readPreferences opens the same file through a SettingsStore.
  Preferences readWith(const std::function<void(QSettings&)>& write) {
    const QString file = fromFsPath(m_dir / "prefs.json");
    {
      QSettings settings(file, Platform::jsonSettingsFormat());
      write(settings);
    }
    return readPreferences(Platform::SettingsStore(file));
  }

  TempDir m_dir;
};

TEST_F(StoredPreferences, fallBackToTheDefaultsWhenMissing) {
  const Preferences p = readWith([](QSettings&) {});
  EXPECT_EQ(p.mode, QualityMode::visual);
  EXPECT_EQ(p.maxSize, MaxSize::original);
  EXPECT_FALSE(p.maxEffort);
  EXPECT_FALSE(p.useCustomFolder);
  EXPECT_FALSE(p.replaceOriginals);
  EXPECT_TRUE(p.notifyWhenDone);
  EXPECT_TRUE(p.dockProgress);
  EXPECT_EQ(p.lifetimeSaved, 0);
  EXPECT_EQ(p.lifetimePhotos, 0);
  EXPECT_FALSE(p.customFolder);
  EXPECT_FALSE(p.watchFolder);
}

TEST_F(StoredPreferences, readUnusableValuesAsTheirDefaults) {
  const Preferences p = readWith([](QSettings& s) {
    s.setValue("mode", "fast");
    // 1000 is not one of the sizes MaxSize has, so it reads as original; 1920, in the next test,
    // reads as web.
    s.setValue("maxSize", 1000);
    s.setValue("notifyWhenDone", "no");
    s.setValue("dockProgress", false);
    // 1e300 is far beyond any integer, so the total reads as its default of 0 and not as a clipped
    // value.
    s.setValue("lifetimeSaved", 1e300);
  });
  EXPECT_EQ(p.mode, QualityMode::visual);
  EXPECT_EQ(p.maxSize, MaxSize::original);
  EXPECT_TRUE(p.notifyWhenDone);
  EXPECT_FALSE(p.dockProgress);
  EXPECT_EQ(p.lifetimeSaved, 0);
}

TEST_F(StoredPreferences, readStoredValuesBack) {
  const Preferences p = readWith([](QSettings& s) {
    s.setValue("mode", "compact");
    s.setValue("maxSize", 1920);
    s.setValue("replaceOriginals", true);
    s.setValue("lifetimeSaved", 1000.75);
    s.setValue("lifetimePhotos", 3);
    s.setValue("customFolder", QUrl::fromLocalFile("/srv/Fotos otimizadas"));
    s.setValue("watchFolder", "/srv/in");
  });
  EXPECT_EQ(p.mode, QualityMode::compact);
  EXPECT_EQ(p.maxSize, MaxSize::web);
  EXPECT_TRUE(p.replaceOriginals);
  // The stored 1000.75 reads back as 1000.
  EXPECT_EQ(p.lifetimeSaved, 1000);
  EXPECT_EQ(p.lifetimePhotos, 3);
  EXPECT_EQ(p.customFolder, QString("/srv/Fotos otimizadas"));
  EXPECT_EQ(p.watchFolder, QString("/srv/in"));
}
