// A short run of the crash harness: sessions killed at random moments lose no photo and leave
// nothing behind.
#include <gtest/gtest.h>

#include "CrashHarness.h"

TEST(KilledSessions, loseNoPhotoAndLeaveNothingBehind) {
  crash::Options options;
  options.kills = 4;
  options.photos = 3;
  options.width = 1000;
  options.height = 750;
  options.nimbraConvert =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nimbra-convert";

  const crash::Figures figures = crash::run(options);

  EXPECT_EQ(figures.kills, 4);
  EXPECT_EQ(figures.filesLost, 0);
  EXPECT_EQ(figures.filesLeftBehind, 0);
  for (const std::string& fault : figures.faults) ADD_FAILURE() << fault;
}
