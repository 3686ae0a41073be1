/*
 * Runs convert against fake and real encoders inside a per-test folder, then checks the arguments
 * the encoder receives, the result's name, size, pixels, metadata and colour space, and that
 * nothing is left behind. The AConversion fixture points TMPDIR into that folder for one test, so
 * every work folder a conversion makes can be counted. The fixture also swaps both encoders for
 * one shell script whose body each test chooses. The recording variant of that script saves its
 * arguments and whether its input existed, then writes a small real JPEG. ARealConversion runs the
 * same fixture with the default encoder locations.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <sys/stat.h>
// glib's headers use names that Qt defines as keywords, so they come first.
#include "WideGamut.h"
// clang-format off
#include <QColorSpace>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "Converter.h"
#include "Fixtures.h"
#include "OutputNames.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Matches only upper-case hex in the 8-4-4-4-12 layout, and regex_match needs the whole string to
// match. A lower-case UUID or a trailing extension fails, so callers cut the text to exactly 36
// characters first.
bool isUUIDText(const std::string& text) {
  static const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return std::regex_match(text, uuid);
}

// Used in assertion messages. A success is printed with its output path, so a conversion that
// succeeds when it should fail still shows what it wrote.
std::string errorText(const Expected<ConversionOutput>& result) {
  return result ? "<success: " + result.value().output.string() + ">" : describe(result.error());
}

// Returns the st_mtim field, which keeps nanoseconds, so callers can compare times exactly rather
// than to the second.
timespec modificationTime(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mtim;
}

// Sets the access time and the modification time to the same value. ASSERT_EQ is allowed here
// because the helper returns void.
void setModificationTime(const fs::path& file, timespec when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Both fields must match, so a copy that keeps the seconds but drops the nanoseconds fails.
bool sameTime(timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The nanosecond part is not zero, so a conversion that carries the time over only to whole
// seconds is caught.
constexpr timespec kOldTime{1'500'000'000, 123'456'789};

// Runs conversions with the system's temporary folder pointed into the test's own folder, so
// that work folders can be counted.
class AConversion : public testing::Test {
 protected:
  // The previous TMPDIR is saved before it is replaced so TearDown can restore it, and the folder
  // is created first because temporary folders can only be made in a folder that exists.
  void SetUp() override {
    // getenv's pointer may not survive the setenv that follows, so the value is copied into a
    // string first.
    if (const char* previous = std::getenv("TMPDIR")) m_previousTmp = previous;
    fs::create_directories(tmp());
    ::setenv("TMPDIR", tmp().c_str(), 1);
  }
  // Unsets TMPDIR when it was unset before, rather than leaving it pointing at a folder that
  // belongs to this test.
  void TearDown() override {
    if (m_previousTmp) {
      ::setenv("TMPDIR", m_previousTmp->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  fs::path tmp() const { return m_dir / "tmp"; }
  fs::path out() const { return m_dir / "out"; }
  fs::path path(const std::string& name) const { return m_dir / name; }

  // An encoder script standing in for both encoders.
  EncoderLocations fakeEncoder(const std::string& body) {
    const fs::path script = m_dir / "fake-encoder";
    writeFile(script, "#!/bin/sh\n" + body + "\n");
    // owner_all includes the execute bit, which the script needs to be run directly.
    fs::permissions(script, fs::perms::owner_all);
    return EncoderLocations{script, script};
  }

  // A fake that records its arguments and writes a small real JPEG as its output.
  EncoderLocations recordingEncoder() {
    // The 8×8 JPEG at quality 50 is what every recorded conversion writes as its result, and the
    // tests that use it expect success.
    fixtures::writeJpeg(path("tiny.jpg"), {.width = 8, .height = 8, .quality = 50});
    // Writes one argument per line, then adds "present" only if $1 is a file at the moment the
    // encoder runs. The last step copies the tiny JPEG to $2.
    return fakeEncoder("printf '%s\\n' \"$@\" > '" + path("arguments").string() +
                       "'\n[ -f \"$1\" ] && echo present >> '" + path("arguments").string() +
                       "'\ncat '" + path("tiny.jpg").string() + "' > \"$2\"");
  }

  // Gives the arguments in order, followed by "present" when the input existed.
  std::vector<std::string> recordedArguments() const {
    std::vector<std::string> lines;
    std::istringstream text(readFile(m_dir / "arguments"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // Nothing of a finished conversion may remain: no work folder, no hidden file.
  void expectNoWorkFilesLeft() const {
    // Any entry at all in tmp() is a failure, because TMPDIR points there only for this test.
    for (const auto& entry : fs::directory_iterator(tmp())) {
      ADD_FAILURE() << "left in the temporary folder: " << entry.path();
    }
    // A conversion that failed early may never have made the destination. In the destination,
    // visible names are results, so only hidden ones count as leftovers.
    if (!fs::exists(out())) return;
    for (const auto& entry : fs::directory_iterator(out())) {
      EXPECT_NE(entry.path().filename().string().front(), '.') << "left: " << entry.path();
    }
  }

  std::vector<fs::path> filesIn(const fs::path& folder) const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path());
    // Sorted so comparisons with expected lists do not depend on the order the folder is read in.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir m_dir;

 private:
  // An empty optional means TMPDIR was unset, which is told apart from TMPDIR being set to an
  // empty value.
  std::optional<std::string> m_previousTmp;
};

// One row of the argument suite. readsFrame says whether the encoder should be given a decoded
// frame.png in a work folder rather than the photo itself.
struct ArgumentsCase {
  std::string name;
  std::string photo;
  fixtures::PhotoTraits traits;
  ConvertOptions options;
  bool readsFrame;
  std::vector<std::string> tail;  // the arguments after IN and OUT
};

// gtest prints a failing parameter through this overload, so a failure shows the row's name.
void PrintTo(const ArgumentsCase& row, std::ostream* out) { *out << row.name; }

class AConversionsArguments : public AConversion,
                              public testing::WithParamInterface<ArgumentsCase> {};

// Checks, for each row, what the encoder was given as its input and its output and the options
// that follow.
TEST_P(AConversionsArguments, followTheModeAndHowThePhotoReachesTheEncoder) {
  const ArgumentsCase& row = GetParam();
  const fs::path photo = path(row.photo);
  fixtures::writePhoto(photo, row.traits);

  const auto result = convert(photo, out(), row.options, {}, recordingEncoder());

  ASSERT_TRUE(result) << errorText(result);
  const auto arguments = recordedArguments();
  // IN, OUT, the tail and the closing "present". Example: losslessJpeg's tail has four entries, so
  // seven lines are expected.
  ASSERT_EQ(arguments.size(), 2 + row.tail.size() + 1) << testing::PrintToString(arguments);
  EXPECT_EQ(arguments.back(), "present") << "the encoder's input did not exist while it ran";
  const fs::path in = arguments[0];
  const fs::path encoderOut = arguments[1];
  if (row.readsFrame) {
    EXPECT_EQ(in.filename(), "frame.png");
    // The frame's folder must sit directly in the redirected temporary folder and be named
    // "nimbra-" followed by a UUID. The prefix is seven characters long, hence substr(0, 7) and
    // substr(7).
    EXPECT_EQ(in.parent_path().parent_path(), tmp());
    const std::string folder = in.parent_path().filename().string();
    EXPECT_EQ(folder.substr(0, 7), "nimbra-");
    EXPECT_TRUE(isUUIDText(folder.substr(7))) << folder;
  } else {
    EXPECT_EQ(in, photo);
  }
  const std::string ext(fileExtension(row.options.mode));
  const std::string base = photo.stem().string();
  EXPECT_EQ(result.value().output, out() / (base + "." + ext));
  // With overwrite set, the encoder writes a hidden name beside the final one. Example: photo
  // "IMG_0042.JPG" in lossless mode gives ".IMG_0042." + 36 UUID characters + ".jxl".
  if (row.options.overwrite) {
    // Hidden beside the final name until it is known to be good: ".base.UUID.ext".
    const std::string name = encoderOut.filename().string();
    const std::string prefix = "." + base + ".";
    EXPECT_EQ(encoderOut.parent_path(), out());
    // Strictly greater, so that an extension remains after the UUID.
    ASSERT_GT(name.size(), prefix.size() + 36);
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(isUUIDText(name.substr(prefix.size(), 36))) << name;
    EXPECT_EQ(name.substr(prefix.size() + 36), "." + ext);
  } else {
    EXPECT_EQ(encoderOut, result.value().output);
  }
  // Only the lines between OUT and the closing "present" are compared with the expected tail.
  EXPECT_EQ(std::vector<std::string>(arguments.begin() + 2, arguments.end() - 1), row.tail);
  expectNoWorkFilesLeft();
}

// cjxl always starts with these when effort and threads are left unset. The effortAndThreads row
// shows that setting them replaces the first two.
const std::vector<std::string> kCjxlDefaults{"--effort=7", "--num_threads=1", "--quiet"};

// Puts the defaults first, then the mode's own options, which is the order the encoder must
// receive them in.
std::vector<std::string> cjxlTail(std::vector<std::string> extra) {
  std::vector<std::string> tail = kCjxlDefaults;
  tail.insert(tail.end(), extra.begin(), extra.end());
  return tail;
}

// JPEG input in lossless mode gets --lossless_jpeg=1 and in lossy modes --lossless_jpeg=0, while
// PNG and decoded frames get no such flag. The compatible mode passes only a distance, with none
// of cjxl's defaults. HEIC and TIFF inputs always go through a frame. A JPEG goes through a frame
// once maxPixels makes it downscale, which happens at 32 but not at 64. Rows are named by
// row.name, so names must be valid test names.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, AConversionsArguments,
    testing::Values(ArgumentsCase{"losslessJpeg",
                                  "IMG_0042.JPG",
                                  {},
                                  {.mode = QualityMode::lossless},
                                  false,
                                  cjxlTail({"--lossless_jpeg=1"})},
                    ArgumentsCase{"losslessPng",
                                  "photo.png",
                                  {},
                                  {.mode = QualityMode::lossless},
                                  false,
                                  cjxlTail({"--distance=0"})},
                    ArgumentsCase{"visualJpeg",
                                  "photo.jpeg",
                                  {},
                                  {.mode = QualityMode::visual},
                                  false,
                                  cjxlTail({"--distance=1.0", "--lossless_jpeg=0"})},
                    ArgumentsCase{"visualPng",
                                  "photo.png",
                                  {},
                                  {.mode = QualityMode::visual},
                                  false,
                                  cjxlTail({"--distance=1.0"})},
                    ArgumentsCase{"compactJpeg",
                                  "photo.jfif",
                                  {},
                                  {.mode = QualityMode::compact},
                                  false,
                                  cjxlTail({"--distance=2.0", "--lossless_jpeg=0"})},
                    ArgumentsCase{"compactPng",
                                  "photo.png",
                                  {},
                                  {.mode = QualityMode::compact},
                                  false,
                                  cjxlTail({"--distance=2.0"})},
                    ArgumentsCase{"compatibleJpeg",
                                  "photo.jpg",
                                  {},
                                  {.mode = QualityMode::compatible},
                                  false,
                                  {"--distance=0.8"}},
                    ArgumentsCase{"compatibleTiff",
                                  "photo.tif",
                                  {},
                                  {.mode = QualityMode::compatible},
                                  true,
                                  {"--distance=0.8"}},
                    ArgumentsCase{"effortAndThreads",
                                  "photo.jpg",
                                  {},
                                  {.mode = QualityMode::visual, .effort = 9, .threads = 4},
                                  false,
                                  {"--effort=9", "--num_threads=4", "--quiet", "--distance=1.0",
                                   "--lossless_jpeg=0"}},
                    ArgumentsCase{"downscaledJpegIsNoLongerReadDirectly",
                                  "photo.jpg",
                                  {},
                                  {.mode = QualityMode::visual, .maxPixels = 32},
                                  true,
                                  cjxlTail({"--distance=1.0"})},
                    ArgumentsCase{"jpegNotLargerThanTheLimitIsReadDirectly",
                                  "photo.jpg",
                                  {},
                                  {.mode = QualityMode::visual, .maxPixels = 64},
                                  false,
                                  cjxlTail({"--distance=1.0", "--lossless_jpeg=0"})},
                    ArgumentsCase{"heicAlwaysGoesThroughAFrame",
                                  "photo.HEIC",
                                  {},
                                  {.mode = QualityMode::lossless},
                                  true,
                                  cjxlTail({"--distance=0"})},
                    ArgumentsCase{"withoutOverwriteTheEncoderWritesTheFinalName",
                                  "photo.jpg",
                                  {},
                                  {.mode = QualityMode::visual, .overwrite = false},
                                  false,
                                  cjxlTail({"--distance=1.0", "--lossless_jpeg=0"})}),
    [](const auto& info) { return info.param.name; });

// The encoder script exists but is never expected to run. A missing encoder for the chosen mode
// must be reported before any work starts.
TEST_F(AConversion, withoutTheModesEncoderFailsBeforeTouchingAnything) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo);
  const auto onlyCjpegli = fakeEncoder("exit 1");
  const EncoderLocations withoutCjxl{std::nullopt, onlyCjpegli.cjpegli};
  const EncoderLocations withoutCjpegli{onlyCjpegli.cjxl, std::nullopt};

  // cjxl is missing here, so each of the three cjxl modes must fail.
  for (QualityMode mode : {QualityMode::lossless, QualityMode::visual, QualityMode::compact}) {
    const auto result = convert(photo, out(), {.mode = mode}, {}, withoutCjxl);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error(ConversionError::encoderMissing()));
  }
  const auto compatible =
      convert(photo, out(), {.mode = QualityMode::compatible}, {}, withoutCjpegli);
  ASSERT_FALSE(compatible);
  EXPECT_EQ(compatible.error(), Error(ConversionError::encoderMissing()));
  // The destination was never created, so the encoder check comes before anything is written.
  EXPECT_FALSE(fs::exists(out()));
}

// Copying the input makes the result exactly as large as the photo.
TEST_F(AConversion, keepsTheOriginalWhenTheResultIsNotSmaller) {
  const fs::path photo = path("photo.png");
  fixtures::writePhoto(photo);
  writeFile(out() / "photo.jxl", "an earlier result");
  // Exactly the photo's size counts as not smaller.
  const auto sameSize = fakeEncoder("cat \"$1\" > \"$2\"");

  // The outcome must be the same in both modes: the not-smaller error, and the earlier result left
  // alone as the only file.
  for (bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite);
    const auto result = convert(photo, out(), {.overwrite = overwrite}, {}, sameSize);
    ASSERT_FALSE(result);
    EXPECT_TRUE(isNotSmaller(result.error())) << errorText(result);
    EXPECT_EQ(filesIn(out()), std::vector<fs::path>{out() / "photo.jxl"});
    EXPECT_EQ(readFile(out() / "photo.jxl"), "an earlier result");
    expectNoWorkFilesLeft();
  }
}

// Covers an encoder that leaves no file and one that leaves a zero-byte file. Both must report
// encoderFailed with the same message.
TEST_F(AConversion, failsWhenTheEncoderLeavesNoOutput) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo);

  for (const std::string script : {"exit 0", ": > \"$2\""}) {
    SCOPED_TRACE(script);
    const auto result = convert(photo, out(), {}, {}, fakeEncoder(script));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error(ConversionError::encoderFailed("Ficheiro de saída vazio")));
    // filesIn needs the folder to exist, so the destination is made before the encoder runs, yet
    // nothing may remain in it.
    EXPECT_TRUE(filesIn(out()).empty());
  }
}

TEST_F(AConversion, leavesNoWorkFilesAfterAnyOutcome) {
  struct Row {
    std::string name;
    std::string script;
    bool cancel;
    std::string expected;
  };
  // The failing row writes a partial output and stderr, whose text becomes the error's
  // description. The cancellation row uses exec, so the process convert starts becomes sleep
  // itself.
  const std::vector<Row> rows{
      {"success", "printf 'small' > \"$2\"", false, "<success>"},
      {"encoder failure", "printf 'half' > \"$2\"; echo 'broken input' >&2; exit 1", false,
       "broken input"},
      {"not smaller", "head -c 100000 /dev/zero > \"$2\"", false,
       "Já está otimizada — mantida a original"},
      {"cancellation", "printf 'half' > \"$2\"; exec sleep 20", true, "Cancelled"},
  };
  // A large photo with a limit: it goes through a work folder, and overwrite writes hidden.
  const fs::path photo = path("photo.png");
  // 96×64 exceeds maxPixels 48, so each row decodes into a work folder and also writes a hidden
  // output, both of which must be removed.
  fixtures::writePhoto(photo, {.width = 96, .height = 64});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::stop_source stop;
    const auto encoders = fakeEncoder(row.script);
    // Runs on another thread so this thread can request the stop while the encoder is running. The
    // lambda's reference captures outlive it because the future is waited on before the loop moves
    // on.
    auto running = std::async(std::launch::async, [&] {
      return convert(photo, out(), {.maxPixels = 48}, stop.get_token(), encoders);
    });
    if (row.cancel) {
      std::this_thread::sleep_for(300ms);
      stop.request_stop();
    }
    // The script sleeps for 20 seconds, so being ready within 10 seconds shows that cancellation
    // ended the encoder rather than waiting for it.
    ASSERT_EQ(running.wait_for(10s), std::future_status::ready);
    const auto result = running.get();
    EXPECT_EQ(result ? "<success>" : describe(result.error()), row.expected);
    expectNoWorkFilesLeft();
    // Each row then starts from an empty destination.
    if (result) fs::remove(result.value().output);
  }
}

// With a workID given, workFilesOf must name exactly the files convert makes, so that they can be
// found and removed from outside.
TEST_F(AConversion, namesEachWorkFileAfterItsWorkIDAsWorkFilesOfTellsThem) {
  const std::string workID = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
  const fs::path photo = path("photo.png");
  fixtures::writePhoto(photo, {.width = 96, .height = 64});
  // What the encoder sees once it has written: the hidden output and the temporary folder.
  const auto encoders = fakeEncoder("printf 'small' > \"$2\"; ls -A '" + out().string() + "' '" +
                                    tmp().string() + "' > '" + path("seen").string() + "'");
  // maxPixels 48 on a 96×64 photo makes the conversion use both a work folder and a hidden output.
  const ConvertOptions options{.maxPixels = 48, .workID = workID};

  ASSERT_TRUE(convert(photo, out(), options, {}, encoders));

  std::set<std::string> named;
  // Only file names are compared, so the set is independent of the folders they sit in.
  for (const fs::path& file : workFilesOf(photo, out(), options))
    named.insert(file.filename().string());
  EXPECT_EQ(named, (std::set<std::string>{"nimbra-" + workID, ".photo." + workID + ".jxl"}));
  const std::string seen = readFile(path("seen"));
  // Each predicted name must appear in the listing the encoder took while running, which proves
  // those files really existed.
  for (const std::string& name : named) EXPECT_NE(seen.find(name), std::string::npos) << seen;
  const ConvertOptions compatible{.mode = QualityMode::compatible, .workID = workID};
  // In compatible mode without a limit, the last work file is the hidden output named from the
  // work ID alone, with no stem.
  EXPECT_EQ(workFilesOf(photo, out(), compatible).back(), out() / ("." + workID + ".jpg"));
}

// The .heic name leads to a decode attempt. The absence of an arguments file proves the encoder
// never ran.
TEST_F(AConversion, failsWithUnreadableAndCleansUpWhenThePhotoCannotBeDecoded) {
  const fs::path photo = path("not really.heic");
  writeFile(photo, "plain text");

  const auto result = convert(photo, out(), {}, {}, recordingEncoder());

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), Error(ConversionError::unreadable()));
  EXPECT_FALSE(fs::exists(path("arguments"))) << "the encoder ran";
  expectNoWorkFilesLeft();
}

// "a file" is a regular file, so a destination inside it cannot be made, and the SystemError's
// message must name the path.
TEST_F(AConversion, reportsTheFileSystemsErrorWhenTheDestinationCannotBeMade) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo);
  writeFile(path("a file"), "x");

  const auto result = convert(photo, path("a file") / "out", {}, {}, recordingEncoder());

  ASSERT_FALSE(result);
  const auto* error = std::get_if<SystemError>(&result.error());
  ASSERT_TRUE(error) << errorText(result);
  EXPECT_NE(error->message.find("a file"), std::string::npos) << error->message;
}

// Without overwrite, an existing result pushes the new one to the next name, a space followed by
// 2. With overwrite, the new result replaces the existing one, and its bytes are the tiny JPEG the
// recording encoder writes.
TEST_F(AConversion, takesTheNextNameOrReplacesAnEarlierResult) {
  const fs::path photo = path("IMG_0042.JPG");
  fixtures::writeJpeg(photo);
  const auto encoders = recordingEncoder();
  writeFile(out() / "IMG_0042.jxl", "an earlier result");

  const auto beside = convert(photo, out(), {.overwrite = false}, {}, encoders);
  ASSERT_TRUE(beside) << errorText(beside);
  EXPECT_EQ(beside.value().output, out() / "IMG_0042 2.jxl");
  EXPECT_EQ(readFile(out() / "IMG_0042.jxl"), "an earlier result");

  const auto replacing = convert(photo, out(), {.overwrite = true}, {}, encoders);
  ASSERT_TRUE(replacing) << errorText(replacing);
  EXPECT_EQ(replacing.value().output, out() / "IMG_0042.jxl");
  EXPECT_EQ(readFile(out() / "IMG_0042.jxl"), readFile(path("tiny.jpg")));
  EXPECT_EQ(filesIn(out()),
            (std::vector<fs::path>{out() / "IMG_0042 2.jxl", out() / "IMG_0042.jxl"}));
}

// The compatible result would be named photo.jpg in the very folder that holds the photo. Even so,
// it must take "photo 2.jpg", leaving the photo's bytes unchanged.
TEST_F(AConversion, neverPutsAResultOverThePhotoItself) {
  const fs::path photo = out() / "photo.jpg";
  fs::create_directories(out());
  fixtures::writeJpeg(photo);
  const std::string original = readFile(photo);

  const auto result =
      convert(photo, out(), {.mode = QualityMode::compatible}, {}, recordingEncoder());

  ASSERT_TRUE(result) << errorText(result);
  EXPECT_EQ(result.value().output, out() / "photo 2.jpg");
  EXPECT_EQ(readFile(photo), original);
}

// Four photos in different folders share the stem "photo", so their results compete for one name
// in the destination.
TEST_F(AConversion, givesConcurrentConversionsOfOneNameDifferentFiles) {
  const std::vector<fs::path> photos{path("a/photo.jpg"), path("b/photo.png"), path("c/photo.jpg"),
                                     path("d/photo.png")};
  for (const auto& photo : photos) {
    fs::create_directories(photo.parent_path());
    fixtures::writePhoto(photo);
  }
  fixtures::writeJpeg(path("tiny.jpg"), {.width = 8, .height = 8, .quality = 50});
  // Slow enough that every conversion holds its name while the others reserve theirs.
  const auto encoders = fakeEncoder("sleep 0.3; cat '" + path("tiny.jpg").string() + "' > \"$2\"");

  std::vector<std::future<Expected<ConversionOutput>>> runs;
  for (const auto& photo : photos) {
    // photo is captured by value so each task keeps its own path, while encoders is shared by
    // reference and outlives every get().
    runs.push_back(std::async(std::launch::async, [&, photo] {
      return convert(photo, out(), {.overwrite = true}, {}, encoders);
    }));
  }
  std::set<fs::path> outputs;
  for (auto& run : runs) {
    const auto result = run.get();
    ASSERT_TRUE(result) << errorText(result);
    outputs.insert(result.value().output);
  }

  // Overwrite is set, yet each conversion still gets a distinct numbered name, because a name is
  // reserved while a conversion holds it.
  const std::set<fs::path> expected{out() / "photo.jxl", out() / "photo 2.jxl",
                                    out() / "photo 3.jxl", out() / "photo 4.jxl"};
  EXPECT_EQ(outputs, expected);
  // Exactly four files remain, so no hidden output was left.
  EXPECT_EQ(filesIn(out()).size(), 4u);
  // Every claim ended with its conversion.
  EXPECT_EQ(reserveOutputURL(out(), "photo", "jxl", true), out() / "photo.jxl");
  release(out() / "photo.jxl");
}

// Uses kOldTime so that the nanoseconds must survive the conversion too.
TEST_F(AConversion, carriesTheModificationTimeOver) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo);
  setModificationTime(photo, kOldTime);

  const auto result = convert(photo, out(), {}, {}, recordingEncoder());

  ASSERT_TRUE(result) << errorText(result);
  EXPECT_TRUE(sameTime(modificationTime(result.value().output), kOldTime));
}

// With the real encoders Nimbra carries beside its programs.
using ARealConversion = AConversion;

// Every row's result is named photo.<extension>, so the destination is emptied after each row.
// Without that, the two PNG rows would collide, and the second would become "photo 2.jxl".
TEST_F(ARealConversion, turnsEachKindIntoASmallerUprightFile) {
  struct Row {
    std::string photo;
    QualityMode mode;
  };
  const std::vector<Row> rows{
      {"photo.jpg", QualityMode::visual},   {"photo.png", QualityMode::visual},
      {"photo.png", QualityMode::lossless}, {"photo.heic", QualityMode::visual},
      {"photo.tif", QualityMode::compact},  {"photo.jpeg", QualityMode::compatible}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.photo + " " + std::string(rawValue(row.mode)));
    const fs::path photo = path(row.photo);
    fixtures::writePhoto(photo, {.width = 96, .height = 64, .quality = 95});

    const auto result = convert(photo, out(), {.mode = row.mode});

    ASSERT_TRUE(result) << errorText(result);
    const ConversionOutput& converted = result.value();
    EXPECT_EQ(converted.output, out() / ("photo." + std::string(fileExtension(row.mode))));
    // The reported byte counts must equal the actual file sizes of the photo and the result.
    EXPECT_EQ(converted.originalBytes, fileSize(photo));
    EXPECT_EQ(converted.newBytes, fileSize(converted.output));
    EXPECT_LT(converted.newBytes, converted.originalBytes);
    EXPECT_EQ(fixtures::pixelSize(converted.output), (fixtures::PixelSize{96, 64}));
    // The marker pixel at (2, 2) is where the fixture puts it when the image is upright.
    EXPECT_TRUE(fixtures::isMarker(fixtures::uprightPixel(converted.output, 2, 2)));
    fs::remove_all(out());
    expectNoWorkFilesLeft();
  }
}

// In lossless mode, djxl must rebuild the original JPEG byte for byte, metadata included.
TEST_F(ARealConversion, keepsAJpegReconstructibleBitForBitInLosslessMode) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo, {.width = 96, .height = 64, .camera = fixtures::CameraMetadata{}});

  const auto result = convert(photo, out(), {.mode = QualityMode::lossless});

  ASSERT_TRUE(result) << errorText(result);
  const fs::path rebuilt = path("rebuilt.jpg");
  const std::string command =
      "djxl '" + result.value().output.string() + "' '" + rebuilt.string() + "' --quiet 2>&1";
  // std::system returns 0 only when djxl succeeds, and 2>&1 keeps its errors in the test output.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(rebuilt), readFile(photo));
}

// A 96×64 photo with a limit of 48 halves both sides to 48×32, so the 3:2 shape is kept.
TEST_F(ARealConversion, downscalesToTheLimitKeepingTheProportions) {
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo, {.width = 96, .height = 64});

  const auto result = convert(photo, out(), {.maxPixels = 48});

  ASSERT_TRUE(result) << errorText(result);
  EXPECT_EQ(fixtures::pixelSize(result.value().output), (fixtures::PixelSize{48, 32}));
}

// Orientation 6 means the pixels are rotated. The camera metadata must reach the result's EXIF,
// IPTC and XMP.
TEST_F(ARealConversion, carriesCameraMetadataIntoCompatibleResults) {
  // Rotated and downscaled: the pixels reach cjpegli upright, so the copy must say so.
  const fs::path photo = path("photo.jpg");
  fixtures::writeJpeg(photo, {.width = 96,
                              .height = 64,
                              .orientation = 6,
                              .camera = fixtures::CameraMetadata{},
                              .quality = 95});

  const auto result = convert(photo, out(), {.mode = QualityMode::compatible, .maxPixels = 48});

  ASSERT_TRUE(result) << errorText(result);
  const fs::path jpeg = result.value().output;
  EXPECT_EQ(fixtures::metadataValue(jpeg, "Exif.Image.Make"), "Nimbra Optics");
  EXPECT_EQ(fixtures::metadataValue(jpeg, "Iptc.Application2.City"), "Lisboa");
  EXPECT_EQ(fixtures::metadataValue(jpeg, "Xmp.photoshop.City"), "Lisboa");
  // value_or(1) accepts a missing tag as well as an explicit 1, since either means upright.
  EXPECT_EQ(fixtures::exifOrientation(jpeg).value_or(1), 1);
  EXPECT_TRUE(fixtures::isMarker(fixtures::uprightPixel(jpeg, 2, 2)));
}

// The three rows cover both encoders and a downscaled path.
TEST_F(ARealConversion, keepsTheDisplayP3ThatAHeifStatesByItsPrimaries) {
  // As phones write it: the colour primaries and transfer curve in place of a profile.
  const fs::path photo = path("IMG_0042.heic");
  fixtures::writeStatedSpaceHeif(photo, heif_color_primaries_SMPTE_EG_432_1,
                                 heif_transfer_characteristic_IEC_61966_2_1, /*noisy=*/true);
  struct Row {
    QualityMode mode;
    std::optional<int> maxPixels;
  };
  for (const Row& row : {Row{QualityMode::visual, {}}, Row{QualityMode::compatible, {}},
                         Row{QualityMode::visual, 32}}) {
    SCOPED_TRACE(std::string(rawValue(row.mode)) + (row.maxPixels ? " downscaled" : ""));

    const auto result = convert(photo, out(), {.mode = row.mode, .maxPixels = row.maxPixels});

    ASSERT_TRUE(result) << errorText(result);
    const fs::path converted = result.value().output;
    // The result must carry an ICC profile with DCI-P3 primaries, a D65 white point and the sRGB
    // curve, which is what the HEIF's stated values describe.
    const QColorSpace space =
        QColorSpace::fromIccProfile(QByteArray::fromStdString(fixtures::iccProfileOf(converted)));
    ASSERT_TRUE(space.isValid());
    EXPECT_EQ(space.primaries(), QColorSpace::Primaries::DciP3D65);
    EXPECT_EQ(space.transferFunction(), QColorSpace::TransferFunction::SRgb);
    // The patch's green is beyond sRGB: linear sRGB needs a red well below nought for it.
    const auto [red, green, blue] = fixtures::patchInLinearSRGB(converted);
    EXPECT_LT(red, -0.1) << red << " " << green << " " << blue;
    EXPECT_GT(green, 0.5);
  }
}

// Every mode is tried both with and without a limit, and the marker must come out upright in each
// case.
TEST_F(ARealConversion, comesOutUprightFromARotatedPhotoInEveryMode) {
  const fs::path photo = path("rotated.jpg");
  fixtures::writeJpeg(photo, {.width = 96, .height = 64, .orientation = 6, .quality = 95});
  for (QualityMode mode : allQualityModes) {
    for (std::optional<int> limit : {std::optional<int>(), std::optional<int>(48)}) {
      SCOPED_TRACE(std::string(rawValue(mode)) + (limit ? " downscaled" : ""));

      const auto result = convert(photo, out(), {.mode = mode, .maxPixels = limit});

      ASSERT_TRUE(result) << errorText(result);
      EXPECT_TRUE(fixtures::isMarker(fixtures::uprightPixel(result.value().output, 2, 2)));
    }
  }
}

// Every row must leave the photo's bytes and modification time as they were, whatever the outcome.
TEST_F(ARealConversion, handlesOddNamesAndBadFilesWithoutTouchingThem) {
  struct Row {
    std::string name;
    std::string content;           // empty: a real photo
    std::optional<bool> succeeds;  // none: either outcome is sound
  };
  // The dash and "--effort=1" names would look like options if passed to the encoder unguarded,
  // and the quote, bracket and non-ASCII names test the handling of special characters.
  const std::vector<Row> rows{
      {"with space.jpg", "", true},
      {"it's \"quoted\".jpg", "", true},
      {"fotografia ção 日本.jpg", "", true},
      {"-leading dash.jpg", "", true},
      {"[brackets] (1) *.jpg", "", true},
      {"--effort=1.png", "", true},
      {"text.jpg", "just some text\n", false},
      {"empty.jpg", std::string(), false},
      // The decoder fills in what is missing; a result or a clear failure are both sound.
      {"truncated.jpg", "truncate", std::nullopt},
      {"text.heic", "just some text\n", false},
  };
  fixtures::writeJpeg(path("reference.jpg"), {.width = 96, .height = 64, .quality = 95});
  const std::string reference = readFile(path("reference.jpg"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path photo = path(row.name);
    // "truncate" marks a row that gets the first third of the reference JPEG. empty.jpg is checked
    // by name so that it gets a zero-byte file rather than a real photo.
    if (row.content == "truncate") {
      writeFile(photo, reference.substr(0, reference.size() / 3));
    } else if (!row.content.empty() || row.name == "empty.jpg") {
      writeFile(photo, row.content);
    } else {
      fixtures::writePhoto(photo, {.width = 96, .height = 64, .quality = 95});
    }
    // Setting an old time first means any later write to the photo would show up as a changed
    // time.
    setModificationTime(photo, kOldTime);
    const std::string before = readFile(photo);

    const auto result = convert(photo, out(), {});

    // Rows without an expected outcome accept either result, as long as a failure has a
    // description.
    if (row.succeeds) {
      EXPECT_EQ(result.ok(), *row.succeeds) << errorText(result);
    }
    if (result) {
      // With default options, a success keeps the stem as it stands, odd characters included, and
      // adds .jxl.
      EXPECT_EQ(result.value().output, out() / (photo.stem().string() + ".jxl"));
      EXPECT_TRUE(fs::exists(result.value().output));
    } else {
      EXPECT_FALSE(describe(result.error()).empty());
    }
    EXPECT_EQ(readFile(photo), before);
    EXPECT_TRUE(sameTime(modificationTime(photo), kOldTime));
  }
  // Results stay in the destination, but no hidden or work files may remain.
  expectNoWorkFilesLeft();
}
}  // namespace
