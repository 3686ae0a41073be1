#include <QCoreApplication>
#include <QProcess>

#include "SessionFixture.h"

namespace {

struct ToolRun {
  int exitCode = -1;
  QStringList lines;
};

ToolRun nimbraConvert(const QStringList& arguments) {
  QProcess process;
  process.start(QCoreApplication::applicationDirPath() + "/nimbra-convert", arguments);
  process.waitForFinished(120000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split('\n')};
}

}  // namespace

TEST(NimbraConvertSession, convertsAFolderAsTheApplicationWouldAndPrintsTheReport) {
  TempDir dir;
  writeJpegPhoto(dir / "set" / "IMG_10.jpg", 96, 64, 95);
  writeJpegPhoto(dir / "set" / "IMG_2.jpg", 96, 64, 95);
  writeFile(dir / "set" / "broken.jpg", "not a photo");
  writeFile(dir / "set" / "notes.txt", "ignored");

  const ToolRun run =
      nimbraConvert({"--session", "--custom-folder", q(dir / "out"), q(dir / "set")});

  EXPECT_EQ(run.exitCode, 0);
  ASSERT_GE(run.lines.size(), 4);
  EXPECT_TRUE(run.lines.at(0).startsWith("failed " + q(dir / "set" / "broken.jpg") + ": "));
  EXPECT_TRUE(run.lines.at(1).startsWith("done " + q(dir / "set" / "IMG_2.jpg") + " -> " +
                                         q(dir / "out" / "IMG_2.jxl") + " "));
  EXPECT_TRUE(run.lines.at(2).startsWith("done " + q(dir / "set" / "IMG_10.jpg") + " -> "));
  EXPECT_EQ(run.lines.at(3), "Nimbra — 3 fotos");
  EXPECT_TRUE(run.lines.contains("Guardado em: " + q(dir / "out")));
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "IMG_10.jxl"));
}

TEST(NimbraConvertSession, refusesAnUnknownOption) {
  EXPECT_EQ(nimbraConvert({"--session", "--mode", "fast", "/tmp"}).exitCode, 2);
  EXPECT_EQ(nimbraConvert({"--session"}).exitCode, 2);
}
