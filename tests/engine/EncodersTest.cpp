/*
 * Tests for locateEncoders, which picks cjxl and cjpegli from a program's own folder and a fixed
 * list of candidates, and for run, which starts an encoder and turns its exit, standard error and
 * cancellation into an Expected<void>. Most tests write small /bin/sh scripts into a TempDir and
 * run them as the encoder, so a script's exit code and error text decide what run sees. Files
 * written by the scripts let a test check from outside what the child received or observed. A few
 * tests use the real cjxl found through ownEncoderFolder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

#include "Encoders.h"
#include "Fixtures.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Adds a shebang so the body runs under /bin/sh, and gives the owner read, write and execute so
// the file can be started; the path is returned so it can go straight into run.
fs::path writeScript(const fs::path& file, const std::string& body) {
  writeFile(file, "#!/bin/sh\n" + body + "\n");
  fs::permissions(file, fs::perms::owner_all);
  return file;
}

// Only read and write, so the file exists but cannot be executed: used for paths a search must
// skip and for a start that must fail.
void writeNonExecutable(const fs::path& file) {
  writeFile(file, "#!/bin/sh\nexit 0\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// Reduces a result to one comparable string: "<success>", "<other error>" for anything but an
// encoderFailed ConversionError, or that error's message, so one EXPECT_EQ covers success, wrong
// kind and wrong text.
std::string encoderFailureMessage(const Expected<void>& result) {
  if (result) return "<success>";
  const auto* error = std::get_if<ConversionError>(&result.error());
  if (!error || error->kind() != ConversionError::Kind::encoderFailed) return "<other error>";
  return error->message();
}

// Whether any process still lives whose command line holds `marker`. Processes come and go
// while /proc is read, which can end a listing with an error: then it is read again.
bool processWithArgumentExists(const std::string& marker) {
  // A listing cut short by an error is thrown away whole, found included, because a process missed
  // by a partial listing would give a false "gone"; after ten failed listings the check gives up.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::error_code error;
    bool found = false;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
      // cmdline holds the arguments separated by NUL bytes, so a substring search finds the marker
      // inside the single argument given to sleep.
      if (readFile(entry->path() / "cmdline").find(marker) != std::string::npos) found = true;
    }
    if (!error) return found;
  }
  throw std::runtime_error("/proc cannot be listed");
}

}  // namespace

// The own folder wins even though the fixed list also names an executable cjxl.
TEST(AnEncoderSearch, takesNimbrasOwnCopiesFirst) {
  TempDir dir;
  writeScript(dir / "own/cjxl", "exit 0");
  writeScript(dir / "own/cjpegli", "exit 0");
  writeScript(dir / "usr-local/cjxl", "exit 0");

  const auto found = locateEncoders(dir / "own", {dir / "usr-local/cjxl"});

  EXPECT_EQ(found.cjxl, dir / "own/cjxl");
  EXPECT_EQ(found.cjpegli, dir / "own/cjpegli");
}

// Expected: the non-executable own and homebrew copies and the directory named cjxl are passed
// over, and of the two usable scripts the earlier one in list order is chosen.
TEST(AnEncoderSearch, skipsWhatCannotBeExecutedAndKeepsTheFixedOrder) {
  TempDir dir;
  writeNonExecutable(dir / "own/cjxl");
  writeNonExecutable(dir / "homebrew/cjxl");
  fs::create_directories(dir / "folder-named-cjxl/cjxl");
  writeScript(dir / "usr-local/cjxl", "exit 0");
  writeScript(dir / "opt-local/cjxl", "exit 0");
  fs::create_symlink(dir / "opt-local/cjxl", dir / "link-to-cjxl");

  const std::vector<fs::path> fixed{dir / "homebrew/cjxl", dir / "folder-named-cjxl/cjxl",
                                    dir / "usr-local/cjxl", dir / "opt-local/cjxl"};
  EXPECT_EQ(locateEncoders(dir / "own", fixed).cjxl, dir / "usr-local/cjxl");
  // With no own folder only the list is searched, and a symlink comes back as given, not resolved
  // to its target.
  EXPECT_EQ(locateEncoders(std::nullopt, {dir / "link-to-cjxl"}).cjxl, dir / "link-to-cjxl");
  EXPECT_EQ(locateEncoders(dir / "nowhere", {dir / "homebrew/cjxl"}).cjxl, std::nullopt);
}

// An executable cjpegli beside the found cjxl is still not taken: cjpegli stays empty with or
// without an own folder.
TEST(AnEncoderSearch, looksForCjpegliInNimbrasOwnFolderOnly) {
  TempDir dir;
  writeScript(dir / "usr-local/cjxl", "exit 0");
  writeScript(dir / "usr-local/cjpegli", "exit 0");

  EXPECT_EQ(locateEncoders(dir / "own", {dir / "usr-local/cjxl"}).cjpegli, std::nullopt);
  EXPECT_EQ(locateEncoders(std::nullopt, {dir / "usr-local/cjxl"}).cjpegli, std::nullopt);
}

TEST(TheInstalledEncoders, areNimbrasOwnCopiesBesideTheBuild) {
  // Test programs live in <build>/bin, the build links the encoders into <build>/libexec/nimbra.
  const auto own = ownEncoderFolder();
  ASSERT_TRUE(own);
  // Both lookups must resolve inside the own folder, so the tests that use cjxl run this build's
  // copy.
  EXPECT_EQ(encoderURL(), *own / "cjxl");
  EXPECT_EQ(jpegliURL(), *own / "cjpegli");
}

// Error text alone is no failure; the exit status decides.
TEST(ARun, succeedsOnExitZeroEvenWithErrorText) {
  TempDir dir;
  const auto encoder = writeScript(dir / "enc", "echo 'warning: something' >&2\nexit 0");
  EXPECT_TRUE(run(encoder, {}));
}

TEST(ARun, passesTheArgumentsUnchangedWithTheExecutableAsProgramName) {
  TempDir dir;
  // The script writes $0 and each argument on its own line into the file named by its first
  // argument, so the record shows the program name is the full executable path and that "a record"
  // and "two words" arrive whole.
  const auto encoder = writeScript(dir / "enc", "printf '%s\\n' \"$0\" \"$@\" > \"$1\"");
  const fs::path record = dir / "a record";

  ASSERT_TRUE(run(encoder, {record.string(), "--effort=7", "two words", "-x"}));

  EXPECT_EQ(readFile(record),
            encoder.string() + "\n" + record.string() + "\n--effort=7\ntwo words\n-x\n");
}

TEST(ARun, reportsTheLastNonEmptyErrorLineOfAFailure) {
  struct Row {
    std::string script;
    std::string message;
  };
  // Rows: a trailing blank line is skipped; spaces and a carriage return stay; a byte that is not
  // valid UTF-8 becomes the replacement character; no error text, or text only on standard output,
  // gives an empty message.
  const std::vector<Row> rows{
      {"printf 'a\\nb\\n\\n' >&2; exit 1", "b"},
      {"printf '  spaced  \\r\\n\\n' >&2; exit 3", "  spaced  \r"},
      {"printf 'bad \\377 byte' >&2; exit 1", "bad \xEF\xBF\xBD byte"},
      {"exit 2", ""},
      {"echo 'on standard output'; exit 2", ""},
  };
  TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    const auto result = run(writeScript(dir / "enc", row.script), {});
    EXPECT_EQ(encoderFailureMessage(result), row.message);
  }
}

// An encoderFailed error with an empty message is described by the generic text.
TEST(ARun, failureWithoutErrorTextReadsAsTheGenericMessage) {
  TempDir dir;
  const auto result = run(writeScript(dir / "enc", "exit 1"), {});
  ASSERT_FALSE(result);
  EXPECT_EQ(describe(result.error()), "Falha na conversão");
}

// A file that cannot be executed and a missing one both fail as SystemError, not ConversionError,
// and the message names the path.
TEST(ARun, reportsTheSystemsErrorWhenTheProgramCannotStart) {
  TempDir dir;
  writeNonExecutable(dir / "enc");

  for (const fs::path& program : {dir / "enc", dir / "missing"}) {
    SCOPED_TRACE(program);
    const auto result = run(program, {});
    ASSERT_FALSE(result);
    const auto* error = std::get_if<SystemError>(&result.error());
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find(program.string()), std::string::npos) << error->message;
  }
}

// The script would create "started" if it ran, so its absence shows nothing was started.
TEST(ARun, startsNoProcessWhenCancelledBeforehand) {
  TempDir dir;
  const auto encoder = writeScript(dir / "enc", "touch \"$1\"");
  std::stop_source stop;
  stop.request_stop();

  const auto result = run(encoder, {(dir / "started").string()}, stop.get_token());

  ASSERT_FALSE(result);
  EXPECT_TRUE(isCancellation(result.error()));
  EXPECT_FALSE(fs::exists(dir / "started"));
}

TEST(ARun, terminatesARunningEncoderPromptlyWhenCancelled) {
  TempDir dir;
  // The unusual sleep length lets the scan of /proc find this exact sleep child, and it outlasts
  // every wait below.
  const std::string marker = "20.4321";
  // A wrapper that waits for a child of its own, as a shell script around an encoder would.
  const auto encoder = writeScript(dir / "enc", "touch \"$1\"\nsleep " + marker + "\nexit 0");
  std::stop_source stop;

  auto running = std::async(std::launch::async, [&] {
    return run(encoder, {(dir / "started").string()}, stop.get_token());
  });
  // Waits up to 500 × 10 ms = 5 s for the script to start, so the stop reaches a running process.
  for (int i = 0; i < 500 && !fs::exists(dir / "started"); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(dir / "started"));
  const auto cancelledAt = std::chrono::steady_clock::now();
  stop.request_stop();

  ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
  // The sleep alone would last about 20 s; returning within 2 s shows the run did not wait it out.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 2s);
  const auto result = running.get();
  ASSERT_FALSE(result);
  EXPECT_TRUE(isCancellation(result.error()));
  // Gives the ended processes time to leave /proc before the scan.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(processWithArgumentExists(marker)) << "the wrapper's child outlived it";
}

TEST(ARun, returnsAsSoonAsItsOwnChildEndsWhileOthersStartedWithItStillRun) {
  // Quick and slow encoders started at the same moment: a slow child that inherited a quick
  // run's pipe would keep that run waiting for the slow child's end.
  TempDir dir;
  const auto quick = writeScript(dir / "quick", "echo done >&2; exit 0");
  const auto slow = writeScript(dir / "slow", "exec sleep 20");
  constexpr int kPairs = 8;
  std::stop_source stopSlow;
  // 16 threads are released together so the quick and slow starts overlap as closely as possible.
  std::latch ready(2 * kPairs);
  std::vector<std::future<Expected<void>>> quickRuns;
  std::vector<std::future<Expected<void>>> slowRuns;
  for (int i = 0; i < kPairs; ++i) {
    quickRuns.push_back(std::async(std::launch::async, [&] {
      ready.arrive_and_wait();
      return run(quick, {});
    }));
    slowRuns.push_back(std::async(std::launch::async, [&] {
      ready.arrive_and_wait();
      return run(slow, {}, stopSlow.get_token());
    }));
  }

  // One shared 5 s deadline: a quick run held until a 20 s slow child ended would miss it.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  int finished = 0;
  for (auto& quickRun : quickRuns) {
    if (quickRun.wait_until(deadline) == std::future_status::ready && quickRun.get()) ++finished;
  }
  // Slow runs are stopped only after counting, then each must report failure.
  stopSlow.request_stop();
  EXPECT_EQ(finished, kPairs);
  for (auto& slowRun : slowRuns) EXPECT_FALSE(slowRun.get());
}

TEST(ARun, boundsTheChildsMemoryOnlyWhenAskedTo) {
  struct Row {
    std::uint64_t limit;
    std::string seen;  // by the child, in KiB
  };
  // 256u << 20 = 268435456 bytes, which ulimit -d reports in KiB as 268435456 / 1024 = 262144; a
  // limit of 0 leaves the child unlimited.
  const std::vector<Row> rows{{0, "unlimited\n"}, {256u << 20, "262144\n"}};
  TempDir dir;
  const auto encoder = writeScript(dir / "enc", "ulimit -d > \"$1\"");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limit);
    ASSERT_TRUE(run(encoder, {(dir / "limit").string()}, {}, row.limit));
    EXPECT_EQ(readFile(dir / "limit"), row.seen);
  }
}

TEST(ARun, startsTheEncoderAFewStepsBelowItsOwnPriority) {
  TempDir dir;
  // The 19th field of the process's stat line is its nice value.
  const auto encoder = writeScript(dir / "enc", "cut -d' ' -f19 /proc/$$/stat > \"$1\"");
  ASSERT_TRUE(run(encoder, {(dir / "nice").string()}));
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  // Expected nice is the test's own plus 5, capped at 19: own 0 gives 5, own 16 gives 19.
  EXPECT_EQ(readFile(dir / "nice"), std::to_string(std::min(own + 5, 19)) + "\n");
}

TEST(ARun, saysSoWhenAnEncoderCrashesUnderItsMemoryLimit) {
  TempDir dir;
  const fs::path photo = dir / "photo.png";
  fixtures::writePhoto(photo, {.width = 1200, .height = 800});
  const auto cjxl = ownEncoderFolder().value() / "cjxl";
  const auto arguments = [&](const char* name) {
    return std::vector<std::string>{photo.string(), (dir / name).string(), "--effort=1", "--quiet"};
  };

  // 32u << 20 = 33554432 bytes; the 1200×800 encode must fail under it as memoryExceeded, while
  // the same encode with limit 0 succeeds, tying the failure to the limit.
  const auto limited = run(cjxl, arguments("limited.jxl"), {}, 32u << 20);
  ASSERT_FALSE(limited);
  const auto* error = std::get_if<ConversionError>(&limited.error());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ConversionError::Kind::memoryExceeded);
  EXPECT_EQ(describe(limited.error()), "O codificador excedeu o limite de memória");
  EXPECT_TRUE(run(cjxl, arguments("free.jxl"), {}, 0));
}
