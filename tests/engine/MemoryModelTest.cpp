#include <gtest/gtest.h>

#include "Converter.h"
#include "Fixtures.h"
#include "MemoryModel.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t GiB = std::int64_t(1) << 30;
constexpr std::int64_t MiB = std::int64_t(1) << 20;

}  // namespace

// The limit on this process's memory is read from the control groups it belongs to, as the
// kernel lists them, through every group above its own.
TEST(AControlGroupLimit, isTheSmallestLimitOnTheWayUpToTheRoot) {
  struct Row {
    const char* name;
    std::string selfCgroup;
    std::vector<std::pair<std::string, std::string>> files;  // below the root, and their text
    std::optional<std::int64_t> limit;
  };
  const std::vector<Row> rows{
      {"v2 own group",
       "0::/user.slice/app.scope\n",
       {{"user.slice/app.scope/memory.max", "8589934592\n"}, {"user.slice/memory.max", "max\n"}},
       8 * GiB},
      {"v2 parent's limit",
       "0::/user.slice/app.scope\n",
       {{"user.slice/app.scope/memory.max", "max\n"}, {"user.slice/memory.max", "4294967296\n"}},
       4 * GiB},
      {"v2 no limit",
       "0::/user.slice/app.scope\n",
       {{"user.slice/app.scope/memory.max", "max\n"}},
       std::nullopt},
      {"v2 container's own root", "0::/\n", {{"memory.max", "2147483648\n"}}, 2 * GiB},
      {"v1",
       "5:cpu,cpuacct:/\n4:memory:/docker/abc\n0::/\n",
       {{"memory/docker/abc/memory.limit_in_bytes", "3221225472\n"},
        {"memory/memory.limit_in_bytes", "9223372036854771712\n"}},
       3 * GiB},
      {"v1 unlimited",
       "4:memory:/process_api/x\n",
       {{"memory/process_api/x/memory.limit_in_bytes", "9223372036854771712\n"}},
       std::nullopt},
      {"hybrid, the smaller",
       "4:memory:/a\n0::/b\n",
       {{"memory/a/memory.limit_in_bytes", "6442450944\n"}, {"b/memory.max", "5368709120\n"}},
       5 * GiB},
      {"unreadable text", "0::/a\n", {{"a/memory.max", "lots\n"}}, std::nullopt},
      {"no group file", "", {}, std::nullopt},
      {"group outside the root", "0::/../../etc\n", {{"memory.max", "max\n"}}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    writeFile(dir / "self-cgroup", row.selfCgroup);
    for (const auto& [path, text] : row.files) writeFile(dir.path() / "cgroup" / path, text);
    EXPECT_EQ(cgroupMemoryLimit(dir / "self-cgroup", dir / "cgroup"), row.limit);
  }
}

TEST(AvailableMemory, isReadFromTheSystemsCount) {
  TempDir dir;
  writeFile(dir / "meminfo",
            "MemTotal:       24000000 kB\nMemFree:  1000 kB\n"
            "MemAvailable:   12000000 kB\nBuffers: 12 kB\n");
  EXPECT_EQ(availableMemory(dir / "meminfo"), std::int64_t(12000000) * 1024);
  EXPECT_EQ(availableMemory(dir / "missing"), std::nullopt);
}

// The effort each picture converts at on machines of a given memory: the asked one while it
// fits, else the highest that fits at the same distance, and too large only when none does.
TEST(AConversionPlan, takesTheHighestEffortThatFitsTheBudget) {
  TempDir dir;
  // 24 megapixels of a camera photo (a gradient under sensor noise) and of one colour.
  const fs::path camera = dir / "camera.jpg";
  const fs::path flat = dir / "flat.jpg";
  const fs::path flatPng = dir / "flat.png";
  fixtures::writePhoto(camera, {.width = 6000, .height = 4000});
  fixtures::writePhoto(flat, {.width = 6000, .height = 4000, .flat = true});
  fixtures::writePhoto(flatPng, {.width = 6000, .height = 4000, .flat = true});

  struct Row {
    fs::path photo;
    QualityMode mode;
    int askedEffort;
    std::int64_t machine;
    std::optional<int> effort;  // none: too large
  };
  // A 24-megapixel photograph takes about 1.2 GB at effort 7 and 6.3 GB at efforts 8 and 9,
  // and 0.7 GB with its JPEG kept exactly; the flat picture 3.1 GB at effort 7 and 1 GB at effort
  // 6, lossless 1.6 GB at effort 4. A 4-GB machine gives its conversions 2.6 GB, an 8-GB one
  // 5.1 GB, a 16-GB one 10.3 GB, a 1-GB one 0.6 GB.
  const std::vector<Row> rows{
      {camera, QualityMode::visual, 7, 4 * GiB, 7},
      {flat, QualityMode::visual, 7, 8 * GiB, 7},
      {flat, QualityMode::visual, 7, 4 * GiB, 6},
      {flat, QualityMode::compact, 7, 4 * GiB, 6},
      {camera, QualityMode::visual, 9, 16 * GiB, 9},
      {camera, QualityMode::visual, 9, 8 * GiB, 7},
      {flat, QualityMode::visual, 9, 8 * GiB, 7},
      {flat, QualityMode::visual, 9, 4 * GiB, 6},
      {flatPng, QualityMode::lossless, 7, 4 * GiB, 4},
      {camera, QualityMode::lossless, 9, 4 * GiB, 9},
      {camera, QualityMode::visual, 7, 1 * GiB, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.photo.filename().string() + " " + std::string(rawValue(row.mode)) + " e" +
                 std::to_string(row.askedEffort) + " on " + std::to_string(row.machine / GiB) +
                 " GiB");
    const ConvertOptions options{.mode = row.mode,
                                 .effort = row.askedEffort,
                                 .memoryBudget = conversionMemoryBudget(row.machine)};
    const auto needs = conversionMemory(row.photo, options);
    ASSERT_TRUE(needs);
    EXPECT_EQ(needs->fits, row.effort.has_value());
    if (row.effort) {
      EXPECT_EQ(needs->effort, *row.effort);
      EXPECT_LE(needs->peak, options.memoryBudget);
    }
  }
  // Planned as the flattest picture, the camera photo steps down as the flat one does.
  const auto assumed = conversionMemory(
      camera, {.memoryBudget = conversionMemoryBudget(4 * GiB), .assumeFlattest = true});
  ASSERT_TRUE(assumed);
  EXPECT_EQ(assumed->effort, 6);
}

// The child's hard limit leaves room for the flattest picture and for the most detailed one its
// file can hold, whatever the detail foreseen; within a small budget, it lets the child's resident
// memory grow no further than the budget.
TEST(AnEncoderLimit, leavesRoomForTheHungriestPictureOfItsSize) {
  for (const QualityMode mode : {QualityMode::visual, QualityMode::lossless}) {
    for (int effort = 1; effort <= 9; ++effort) {
      for (const bool jpeg : {false, true}) {
        SCOPED_TRACE(std::string(rawValue(mode)) + " e" + std::to_string(effort) +
                     (jpeg ? " jpeg" : ""));
        const EncoderJob detailed{.mode = mode,
                                  .effort = effort,
                                  .jpegReadDirectly = jpeg,
                                  .pixels = 24'000'000,
                                  .detail = 1.0};
        EncoderJob flattest = detailed;
        flattest.flattest = true;
        const EncoderMemory a = encoderMemory(flattest);
        const EncoderMemory b = encoderMemory(detailed);
        const EncoderMemory hungriest{std::max(a.resident, b.resident), std::max(a.data, b.data)};
        const std::int64_t limit = encoderMemoryLimit(detailed, 64 * GiB);
        EXPECT_GT(limit, a.data);
        EXPECT_GT(limit, b.data);
        const std::int64_t small = hungriest.resident / 2;
        EXPECT_LE(double(encoderMemoryLimit(detailed, small) - 64 * MiB) / double(hungriest.data),
                  double(small) / double(hungriest.resident) + 0.01);
      }
    }
  }
}

// The real encoder, with a budget too small for a flat picture at effort 7: it converts at a
// lower effort, at the same distance.
TEST(AFlatPicture, convertsAtALowerEffortWhenEffortSevenDoesNotFitItsBudget) {
  TempDir dir;
  const fs::path photo = dir / "backdrop.png";
  fixtures::writePhoto(photo, {.width = 1500, .height = 1000, .flat = true});
  const auto cjxl = installedEncoders().cjxl;
  ASSERT_TRUE(cjxl);
  // Records the arguments, then is the real encoder.
  const fs::path wrapper = dir / "cjxl";
  writeFile(wrapper, "#!/bin/sh\necho \"$@\" >> '" + (dir / "calls").string() + "'\nexec '" +
                         cjxl->string() + "' \"$@\"\n");
  fs::permissions(wrapper, fs::perms::owner_all);
  const EncoderLocations encoders{wrapper, std::nullopt};

  const auto atSeven = conversionMemory(photo, {.effort = 7, .memoryBudget = 64 * GiB});
  const auto atSix = conversionMemory(photo, {.effort = 6, .memoryBudget = 64 * GiB});
  ASSERT_TRUE(atSeven && atSix);
  ASSERT_LT(atSix->peak, atSeven->peak);
  const std::int64_t budget = (atSix->peak + atSeven->peak) / 2;

  const auto result = convert(photo, dir / "out", {.effort = 7, .memoryBudget = budget},
                              std::stop_token{}, encoders);
  ASSERT_TRUE(result) << describe(result.error());
  EXPECT_GT(fixtures::pixelSize(result.value().output).width, 0);
  const std::string calls = readFile(dir / "calls");
  EXPECT_NE(calls.find(" --effort=6 "), std::string::npos) << calls;
  EXPECT_NE(calls.find(" --distance=1.0"), std::string::npos) << calls;
}
