// Encoder children end with the process that started them, however it ends.
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>

#include "SessionFixture.h"

namespace {

// The kernel's comm entry ends in a newline, which is dropped so the name compares equal to
// "cjxl".
std::string commandOf(pid_t pid) {
  std::string command = readFile("/proc/" + std::to_string(pid) + "/comm");
  if (!command.empty() && command.back() == '\n') command.pop_back();
  return command;
}

// One way of starting nimbra-convert; OUT in the arguments is replaced with the test's output
// folder.
struct Road {
  const char* name;
  QStringList arguments;  // before the photo
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

}  // namespace

class AKilledNimbra : public testing::TestWithParam<Road> {};

TEST_P(AKilledNimbra, leavesNoEncoderRunning) {
  TempDir dir;
  const auto photo = dir / "photo.jpg";
  // Large enough at the highest effort to keep cjxl busy for many seconds.
  writeJpegPhoto(photo, 3000, 2000, 95);

  QProcess nimbra;
  QStringList arguments = GetParam().arguments;
  arguments.replaceInStrings("OUT", q(dir / "out"));
  nimbra.start(QCoreApplication::applicationDirPath() + "/nimbra-convert", arguments << q(photo));
  ASSERT_TRUE(nimbra.waitForStarted());
  const pid_t nimbraPid = pid_t(nimbra.processId());

  std::vector<pid_t> encoders;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Emptied on each look, so the list holds only the encoders found by the last look and no
        // stale pids.
        encoders.clear();
        for (pid_t child : childrenOf(nimbraPid))
          if (commandOf(child) == "cjxl") encoders.push_back(child);
        return !encoders.empty();
      },
      30000));
  ::kill(nimbraPid, SIGKILL);
  // SIGKILL leaves nimbra-convert no chance to stop its children itself, so only something tied to
  // its death can end them; waiting for it first makes the two-second window below start after it
  // is gone.
  ASSERT_TRUE(nimbra.waitForFinished());

  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The encoders are looked up by pid, and the wait ends as soon as none of them still runs.
        return std::none_of(encoders.begin(), encoders.end(),
                            [](pid_t pid) { return processRuns(pid); });
      },
      2000))
      << "cjxl went on running after Nimbra was killed";
  // Each pid is killed whether or not the expectation above held.
  for (pid_t pid : encoders) ::kill(pid, SIGKILL);  // never leave one behind, even on failure
}

INSTANTIATE_TEST_SUITE_P(
    EachRoadToTheEncoder, AKilledNimbra,
    testing::Values(Road{"engine", {"--out", "OUT", "--effort", "9"}},
                    Road{"session", {"--session", "--max-effort", "--custom-folder", "OUT"}},
                    Road{"replacingOriginals",
                         {"--session", "--max-effort", "--replace-originals"}}),
    [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
