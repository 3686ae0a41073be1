// nimbra-convert as a script sees it: its command line, its messages, its exit status and its
// plain conversions into one folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "Fixtures.h"
#include "OutputNames.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Wraps text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// status stays -1 when the tool did not exit normally, for example when killed by a signal.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

fs::path builtProgram(const std::string& name) {
  // Resolves the running test binary through /proc/self/exe, so the tool is found beside it
  // whatever the working directory. A name may climb out with "..", as cjpegli's path does.
  return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// Runs the built tool, which sits beside the test programs, with the languages of `language`
// (the environment's LANGUAGE; empty: the test's C locale, whose messages are English).
Outcome runTool(const TempDir& dir, const std::vector<std::string>& arguments,
                const std::string& language = {}) {
  // Going through env lets an optional LANGUAGE assignment precede the program in one shell
  // command. Every value is quoted.
  std::string command = "env";
  if (!language.empty()) command += " LANGUAGE=" + quoted(language);
  command += " " + quoted(builtProgram("nimbra-convert").string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  // Standard input comes from /dev/null so the tool can never wait for input. Both streams go to
  // files in dir, which each run overwrites.
  command += " > " + quoted((dir / "stdout").string()) + " 2> " +
             quoted((dir / "stderr").string()) + " < /dev/null";
  // std::system returns a wait status, not the exit code; WIFEXITED and WEXITSTATUS turn it into
  // the tool's exit code.
  const int status = std::system(command.c_str());
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "stdout"),
                 readFile(dir / "stderr")};
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// name is the LANGUAGE value and the test's name, skipped is the exact reason printed for a photo
// that cannot be made smaller, and usage is a fragment the help text must contain.
struct Language {
  const char* name;
  const char* skipped;
  const char* usage;
};

// Lets googletest show the parameter by its language name instead of raw bytes.
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class TheConvertToolInEachLanguage : public testing::TestWithParam<Language> {};

// Three inputs in compatible mode: a quality-98 JPEG that shrinks, one that cannot shrink, and a
// text file named .jpg. One of them failing must make the whole run exit with 1.
TEST_P(TheConvertToolInEachLanguage, printsOneLinePerPhotoAndFailsWhenAnyPhotoFailed) {
  TempDir dir;
  const fs::path good = dir / "good.jpg";
  const fs::path poor = dir / "poor.jpg";
  const fs::path text = dir / "text.jpg";
  fixtures::writeJpeg(good, {.width = 96, .height = 64, .quality = 98});
  // Written by the compatible mode's own encoder at a far larger distance, so that re-encoded at
  // the mode's distance it can only grow.
  const fs::path source = dir / "source.jpg";
  fixtures::writeJpeg(source, {.width = 480, .height = 320});
  // cjpegli is installed in ../libexec/nimbra relative to the test binaries.
  const fs::path cjpegli = builtProgram("../libexec/nimbra/cjpegli");
  ASSERT_EQ(std::system((quoted(cjpegli.string()) + " " + quoted(source.string()) + " " +
                         quoted(poor.string()) + " --distance=6.4")
                            .c_str()),
            0);
  writeFile(text, "not a photo\n");

  const auto outcome = runTool(dir,
                               {"--out", (dir / "out").string(), "--mode", "compatible",
                                good.string(), poor.string(), text.string()},
                               GetParam().name);

  EXPECT_EQ(outcome.status, 1) << outcome.err;
  const fs::path output = dir / "out/good.jpg";
  // The first two lines must match exactly: "done IN -> OUT INSIZE OUTSIZE", then "skipped IN:
  // reason". The output keeps the .jpg name because compatible mode writes JPEG.
  const std::string expected = "done " + good.string() + " -> " + output.string() + " " +
                               std::to_string(JXLConverter::fileSize(good)) + " " +
                               std::to_string(JXLConverter::fileSize(output)) + "\n" + "skipped " +
                               poor.string() + ": " + GetParam().skipped + "\n";
  EXPECT_EQ(outcome.out.substr(0, expected.size()), expected);
  // Only the start of the third line is checked: 7 is the length of "failed " and 2 of ": ". The
  // decoder's reason after it is not compared.
  EXPECT_EQ(outcome.out.substr(expected.size(), 7 + text.string().size() + 2),
            "failed " + text.string() + ": ");
  // Exactly three lines, one per photo given.
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3);
  // Not a terminal: no progress, and nothing else to say.
  EXPECT_EQ(outcome.err, "");

  // Reuses dir, so the help run overwrites the stdout and stderr files of the conversion run.
  const auto help = runTool(dir, {"--help"}, GetParam().name);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, GetParam().usage)) << help.out;
}

// The name generator uses the parameter's name, giving tests ending in pt_PT and en_GB.
INSTANTIATE_TEST_SUITE_P(
    PortugueseAndEnglish, TheConvertToolInEachLanguage,
    testing::Values(Language{"pt_PT", "Já está otimizada — mantida a original",
                             "Utilização: nimbra-convert --session [OPÇÃO]..."},
                    Language{"en_GB", "Already optimized — original kept",
                             "Usage: nimbra-convert --session [OPTION]..."}),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// Each row gives an argument list, the exit status expected (0 or 2), and a fragment of the
// expected message.
TEST(TheConvertTool, readsItsCommandLineOrSaysWhatIsWrongWithIt) {
  TempDir dir;
  const std::string photo = (dir / "photo.jpg").string();
  const std::string folder = (dir / "out").string();
  struct Row {
    std::vector<std::string> arguments;
    int status;
    std::string says;  // on standard output when the status is 0, else on standard error
  };
  const std::vector<Row> rows{
      {{"--help"}, 0, "  -0, --null"},
      {{"-h"}, 0, "Usage: nimbra-convert --session"},
      {{"--out", folder, "--fast", "--help"}, 2, "unknown option: --fast"},
      {{"--out", folder, "--help", "--fast"}, 0, "Usage: nimbra-convert --session"},
      {{"--version"}, 0, "nimbra-convert "},
      {{}, 2, "give --session or --out DIR"},
      {{photo}, 2, "give --session or --out DIR"},
      {{"--out", folder}, 2, "no photo or folder given"},
      {{"--out"}, 2, "--out needs a value"},
      {{"--out="}, 2, "--out needs a folder"},
      {{"--session", "--out", folder, photo}, 2, "--session and --out cannot be used together"},
      {{"--out", folder, "--mode", "Visual", photo}, 2, "--mode: unknown mode “Visual”"},
      {{"--session", "--reprocess-mode=fast", photo}, 2, "--reprocess-mode: unknown mode “fast”"},
      {{"--out", folder, "--max-size", "1080", photo}, 2, "--max-size: unknown size “1080”"},
      {{"--out", folder, "--effort", "many", photo}, 2, "--effort: “many” is not a whole number"},
      {{"--out", folder, "--threads", "0", photo}, 2, "--threads: “0” is not a whole number"},
      {{"--out", folder, "--fast", photo}, 2, "unknown option: --fast"},
      {{"--out", folder, "-x", photo}, 2, "unknown option: -x"},
      {{"--out", folder, "--json=yes", photo}, 2, "--json takes no value"},
      {{"--session", "--effort", "9", photo}, 2, "--effort works with --out only"},
      {{"--out", folder, "--replace-originals", photo},
       2,
       "--replace-originals works with --session only"},
      {{"--session", "-", "-0", "-"}, 2, "- can be given only once"},
  };
  // No LANGUAGE is set, so every message is checked in English.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.arguments));
    const auto outcome = runTool(dir, row.arguments);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    if (row.status == 0) {
      EXPECT_TRUE(contains(outcome.out, row.says)) << outcome.out;
      EXPECT_EQ(outcome.err, "");
    } else {
      // Every error is prefixed with the program's name and followed by the hint pointing at
      // --help. Nothing goes to standard output.
      EXPECT_TRUE(contains(outcome.err, "nimbra-convert: " + row.says)) << outcome.err;
      EXPECT_TRUE(contains(outcome.err, "Try “nimbra-convert --help” for every option."));
      EXPECT_EQ(outcome.out, "");
    }
  }
  // None of these rows may create the --out folder, not even the help row that also names one.
  EXPECT_FALSE(fs::exists(folder));

  // The version is the one the About window shows: the project's version and the build number.
  const auto version = runTool(dir, {"--version"});
  // The version line must be exactly "nimbra-convert X.Y.Z (N)" followed by one newline.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("nimbra-convert [0-9]+\\.[0-9]+\\.[0-9]+ "
                                                       "\\([0-9]+\\)\n")))
      << version.out;
}

// Two photos share the base name IMG_0001 in different folders. The second result must get the "
// 2" suffix instead of overwriting the first, and notes.txt in a folder is passed over without a
// line.
TEST(TheConvertTool, neverReplacesAResultItMadeInTheSameRunWithOneOfAnotherPhoto) {
  TempDir dir;
  fs::create_directories(dir / "day 1");
  fs::create_directories(dir / "day 2");
  fixtures::writeJpeg(dir / "day 1" / "IMG_0001.jpg", {.width = 96, .height = 64, .quality = 95});
  fixtures::writeJpeg(dir / "day 2" / "IMG_0001.jpg", {.width = 80, .height = 60, .quality = 95});
  writeFile(dir / "day 2" / "notes.txt", "not a photo");

  const auto outcome = runTool(dir, {"--out", (dir / "out").string(), (dir / "day 1").string(),
                                     (dir / "day 2").string(), (dir / "missing").string()});

  // A photo or folder that is not there fails the run, after the others have converted.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "nimbra-convert: " + (dir / "missing").string() + ": no such file or folder\n");
  EXPECT_TRUE(contains(outcome.out, "done " + (dir / "day 1" / "IMG_0001.jpg").string() + " -> " +
                                        (dir / "out" / "IMG_0001.jxl").string() + " "));
  EXPECT_TRUE(contains(outcome.out, "done " + (dir / "day 2" / "IMG_0001.jpg").string() + " -> " +
                                        (dir / "out" / "IMG_0001 2.jxl").string() + " "));
  // The two fixtures differ in width, which shows which photo landed under which name.
  EXPECT_EQ(fixtures::pixelSize(dir / "out" / "IMG_0001.jxl").width, 96);
  EXPECT_EQ(fixtures::pixelSize(dir / "out" / "IMG_0001 2.jxl").width, 80);
}
