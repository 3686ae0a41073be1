// Failures a person can act on, met for real where that is cheap (a full disk, a folder that
// cannot be written, a photo that went away or changed, an encoder that is gone or crashes):
// each is told in plain words, with the encoder's or the system's own words as its details.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>

#include "Converter.h"
#include "Fixtures.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

fs::path writeScript(const fs::path& file, const std::string& body) {
  writeFile(file, "#!/bin/sh\n" + body + "\n");
  fs::permissions(file, fs::perms::owner_all);
  return file;
}

const std::string fullDisk = "Disco cheio; liberte espaço";
const std::string noPermission = "Sem permissão de escrita na pasta";
const std::string readOnly = "O disco só permite leitura";

}  // namespace

struct EncoderWords {
  const char* name;
  std::string lastLine;  // as the encoder prints it, its own words run into the system's
  std::string told;      // what the user reads
  bool keptAsDetail;     // whether the line stays as the details
};
void PrintTo(const EncoderWords& row, std::ostream* out) { *out << row.name; }

class AnEncodersFailure : public testing::TestWithParam<EncoderWords> {};

TEST_P(AnEncodersFailure, isToldInPlainWordsWithItsOwnLineAsTheDetails) {
  TempDir dir;
  const EncoderWords& row = GetParam();
  const auto encoder =
      writeScript(dir / "enc", "printf 'Could not open out.jxl for writing\\n%s\\n' '" +
                                   row.lastLine + "' >&2; exit 1");
  const auto result = run(encoder, {});
  ASSERT_FALSE(result);
  EXPECT_EQ(describe(result.error()), row.told);
  EXPECT_EQ(failureDetail(result.error()), row.keptAsDetail ? row.lastLine : "");
}

INSTANTIATE_TEST_SUITE_P(
    SystemWords, AnEncodersFailure,
    testing::Values(EncoderWords{"NoSpace",
                                 "Error: No space left on deviceCould not write jxl file.",
                                 fullDisk, true},
                    EncoderWords{"Quota", "Error: Disk quota exceededCould not write jxl file.",
                                 fullDisk, true},
                    EncoderWords{"Permission", "Error: Permission deniedCould not write jxl file.",
                                 noPermission, true},
                    EncoderWords{"ReadOnly",
                                 "Error: Read-only file systemCould not write jxl file.", readOnly,
                                 true},
                    // Words of its own only: the encoder's line is all there is to tell.
                    EncoderWords{"OwnWords", "Reading image data failed.",
                                 "Reading image data failed.", false}),
    [](const auto& info) { return std::string(info.param.name); });

class AFailedConversion : public testing::Test {
 protected:
  void TearDown() override {
    if (m_mounted) ::umount2(m_mounted->c_str(), MNT_DETACH);
  }

  fs::path photo() {
    const fs::path file = m_dir / "photos" / "photo.png";
    fs::create_directories(file.parent_path());
    fixtures::writePhoto(file, {.width = 96, .height = 64});
    return file;
  }
  static fs::path cjxl() { return ownEncoderFolder().value() / "cjxl"; }
  static fs::path cjpegli() { return ownEncoderFolder().value() / "cjpegli"; }
  EncoderLocations encoder(const std::string& body) {
    const auto script = writeScript(m_dir / "enc", body);
    return {script, script};
  }

  // A folder the conversion cannot write in: without permission for an ordinary user, and,
  // since nothing is closed to root, a read-only disk of its own for root.
  std::optional<std::string> closedFolder(const fs::path& folder) {
    fs::create_directories(folder);
    if (::geteuid() != 0) {
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
      return noPermission;
    }
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return {};
    m_mounted = folder;
    return readOnly;
  }

  TempDir m_dir;
  std::optional<fs::path> m_mounted;
};

TEST_F(AFailedConversion, onAFullDiskSaysSoAndKeepsTheEncodersLine) {
  // The real encoders, writing where every write finds the disk full.
  for (const QualityMode mode : {QualityMode::visual, QualityMode::compatible}) {
    SCOPED_TRACE(rawValue(mode));
    const fs::path program = mode == QualityMode::compatible ? cjpegli() : cjxl();
    const auto encoders =
        encoder("in=\"$1\"; shift 2; exec '" + program.string() + "' \"$in\" /dev/full \"$@\"");
    const auto result = convert(photo(), m_dir / "out", {.mode = mode}, {}, encoders);
    ASSERT_FALSE(result);
    EXPECT_EQ(describe(result.error()), fullDisk);
    EXPECT_NE(failureDetail(result.error()).find("No space left on device"), std::string::npos)
        << failureDetail(result.error());
    EXPECT_TRUE(fs::is_empty(m_dir / "out"));
  }
}

TEST_F(AFailedConversion, inAFolderItCannotWriteSaysWhy) {
  const auto told = closedFolder(m_dir / "closed");
  if (!told) GTEST_SKIP() << "no folder closed to this user could be made";
  const auto result = convert(photo(), m_dir / "closed" / "Resized", {}, {}, {cjxl(), cjpegli()});
  ASSERT_FALSE(result);
  EXPECT_EQ(describe(result.error()), *told);
  EXPECT_NE(failureDetail(result.error()).find("closed/Resized"), std::string::npos);
}

TEST_F(AFailedConversion, whenThePhotoWentAwayOrChangedSaysSoAndLeavesNoResult) {
  struct Row {
    const char* name;
    std::function<void(const fs::path&)> before;  // done to the photo before its turn
    std::string encoderBody;
    std::string told;
  };
  const std::vector<Row> rows{
      {"gone", [](const fs::path& p) { fs::remove(p); }, "printf 'small' > \"$2\"",
       "A fotografia já não está lá"},
      // Saved again while the encoder reads it.
      {"changed", [](const fs::path&) {}, "printf 'edit' >> \"$1\"; printf 'small' > \"$2\"",
       "A fotografia mudou durante a conversão"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path file = photo();
    row.before(file);
    const auto result = convert(file, m_dir / "out", {}, {}, encoder(row.encoderBody));
    ASSERT_FALSE(result);
    EXPECT_EQ(describe(result.error()), row.told);
    EXPECT_TRUE(!fs::exists(m_dir / "out") || fs::is_empty(m_dir / "out"));
  }
}

TEST_F(AFailedConversion, whenTheEncoderIsGoneOrCrashesSaysSo) {
  const auto gone = run(m_dir / "no-such-encoder", {});
  ASSERT_FALSE(gone);
  EXPECT_EQ(describe(gone.error()), "Codificador não encontrado");
  EXPECT_NE(failureDetail(gone.error()).find("no-such-encoder"), std::string::npos);

  // Without a memory limit, a crash is no sign of memory.
  for (const char* signal : {"KILL", "SEGV"}) {
    SCOPED_TRACE(signal);
    const auto crashed =
        run(writeScript(m_dir / "crashing", std::string("kill -") + signal + " $$"), {});
    ASSERT_FALSE(crashed);
    EXPECT_EQ(describe(crashed.error()), "O codificador parou de repente");
    EXPECT_FALSE(failureDetail(crashed.error()).empty());
  }
}
