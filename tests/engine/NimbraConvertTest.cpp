#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "Fixtures.h"
#include "OutputNames.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built tool, which sits beside the test programs.
Outcome runTool(const TempDir& dir, const std::vector<std::string>& arguments) {
  std::string command =
      quoted((fs::read_symlink("/proc/self/exe").parent_path() / "nimbra-convert").string());
  for (const auto& argument : arguments) command += " " + quoted(argument);
  command += " > " + quoted((dir / "stdout").string()) + " 2> " + quoted((dir / "stderr").string());
  const int status = std::system(command.c_str());
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "stdout"),
                 readFile(dir / "stderr")};
}

}  // namespace

TEST(TheConvertTool, printsOneLinePerPhotoAndExitsZero) {
  TempDir dir;
  const fs::path good = dir / "good.jpg";
  const fs::path poor = dir / "poor.jpg";
  const fs::path text = dir / "text.jpg";
  fixtures::writeJpeg(good, {.width = 96, .height = 64, .quality = 98});
  // Written by the compatible mode's own encoder at a far larger distance, so that re-encoded at
  // the mode's distance it can only grow.
  const fs::path source = dir / "source.jpg";
  fixtures::writeJpeg(source, {.width = 480, .height = 320});
  const fs::path cjpegli =
      fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "libexec/nimbra/cjpegli";
  ASSERT_EQ(std::system((quoted(cjpegli.string()) + " " + quoted(source.string()) + " " +
                         quoted(poor.string()) + " --distance=6.4")
                            .c_str()),
            0);
  writeFile(text, "not a photo\n");

  const auto outcome = runTool(dir, {"--out", (dir / "out").string(), "--mode", "compatible",
                                     good.string(), poor.string(), text.string()});

  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const fs::path output = dir / "out/good.jpg";
  const std::string expected = "done " + good.string() + " -> " + output.string() + " " +
                               std::to_string(JXLConverter::fileSize(good)) + " " +
                               std::to_string(JXLConverter::fileSize(output)) + "\n" + "skipped " +
                               poor.string() + ": Já está otimizada — mantida a original\n";
  EXPECT_EQ(outcome.out.substr(0, expected.size()), expected);
  EXPECT_EQ(outcome.out.substr(expected.size(), 7 + text.string().size() + 2),
            "failed " + text.string() + ": ");
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3);
}

TEST(TheConvertTool, rejectsArgumentsItCannotUseWithAUsageText) {
  TempDir dir;
  const std::string photo = (dir / "photo.jpg").string();
  const std::string folder = (dir / "out").string();
  const std::vector<std::vector<std::string>> rows{
      {},
      {photo},
      {"--out", folder},
      {"--out", folder, "--mode", "Visual", photo},
      {"--out", folder, "--max-size", "1080", photo},
      {"--out", folder, "--effort", "many", photo},
      {"--out", folder, "--threads", "0", photo},
      {"--out", folder, "--fast", photo},
      {"--out"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    const auto outcome = runTool(dir, row);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("usage: nimbra-convert --out DIR"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_FALSE(fs::exists(folder));
}
