/*
 * Tests proveResult, which checks that a conversion result decodes and, when asked, rebuilds the
 * original JPEG exactly. A suite-wide TempDir is filled once with real encoder outputs for
 * photo.jpg: cjxl visual and lossless JPEG transcodes, a cjpegli JPEG, and a lossless transcode of
 * a different photo. It also holds damaged or wrong files: truncated copies, a PNG named .jpg, and
 * garbage bytes. Each ProofRow names a result, says whether it must rebuild photo.jpg, and gives
 * the exact failure description expected, or null when the proof must hold.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Encoders.h"
#include "Fixtures.h"
#include "ResultProof.h"
#include "TempDir.h"

using namespace JXLConverter;
namespace fs = std::filesystem;

namespace {

// The descriptions are Portuguese and compared exactly with describe(), so any change to these
// messages must be mirrored here.
const char* const kUndecodable = "O resultado não pôde ser descodificado; o original foi mantido";
const char* const kNotTheOriginal =
    "O JPEG reconstruído a partir do resultado não é igual ao original; o original foi mantido";

struct ProofRow {
  const char* name;
  const char* result;  // a file of the suite's folder
  bool rebuildsOriginal;
  const char* failure;  // none when the proof holds
};

void PrintTo(const ProofRow& row, std::ostream* out) { *out << row.name; }

}  // namespace

// Real results of the real encoders for one photo, and damaged or wrong ones.
class AProof : public testing::TestWithParam<ProofRow> {
 protected:
  // Runs once for all rows, so the encoders are invoked only once and every row reads the same
  // files.
  static void SetUpTestSuite() {
    s_dir = std::make_unique<TempDir>();
    const fs::path& dir = s_dir->path();
    fixtures::writeJpeg(dir / "photo.jpg", {.width = 320, .height = 240});
    fixtures::writeJpeg(dir / "other.jpg", {.width = 320, .height = 240, .quality = 70});
    const fs::path cjxl = ownEncoderFolder().value() / "cjxl";
    const auto encode = [&](const char* in, const char* out, const char* how) {
      ASSERT_TRUE(run(cjxl, {(dir / in).string(), (dir / out).string(), how, "--quiet"}));
    };
    encode("photo.jpg", "visual.jxl", "--lossless_jpeg=0");
    encode("photo.jpg", "lossless.jxl", "--lossless_jpeg=1");
    encode("other.jpg", "other-lossless.jxl", "--lossless_jpeg=1");
    ASSERT_TRUE(
        run(ownEncoderFolder().value() / "cjpegli",
            {(dir / "photo.jpg").string(), (dir / "compatible.jpg").string(), "--distance=0.8"}));
    const auto truncate = [&](const char* from, const char* to) {
      const std::string bytes = readFile(dir / from);
      // Keeps the first two thirds of the bytes: a 3000-byte file becomes 2000 bytes.
      writeFile(dir / to, bytes.substr(0, bytes.size() * 2 / 3));
    };
    truncate("visual.jxl", "truncated.jxl");
    truncate("compatible.jpg", "truncated.jpg");
    fixtures::writePhoto(dir / "png-named.png", {});
    // PNG content under a .jpg name, so the proof cannot rely on the extension to pick a decoder.
    fs::rename(dir / "png-named.png", dir / "png-named.jpg");
    writeFile(dir / "garbage.jxl", "\xff\x0a not a codestream at all");
  }
  // Dropping the TempDir removes the folder and every result file with it.
  static void TearDownTestSuite() { s_dir.reset(); }

  inline static std::unique_ptr<TempDir> s_dir;
};

TEST_P(AProof, holdsOnlyForAResultThatDecodesAndRebuildsWhatItMust) {
  const ProofRow& row = GetParam();
  // Every row is checked against the same photo.jpg, with two threads.
  const auto proven = proveResult(s_dir->path() / row.result, s_dir->path() / "photo.jpg",
                                  {.rebuildsOriginal = row.rebuildsOriginal, .threads = 2});
  if (!row.failure) {
    EXPECT_TRUE(proven) << describe(proven.error());
  } else {
    // ASSERT stops the row here when the proof unexpectedly holds, so error() is only read on a
    // failed result.
    ASSERT_FALSE(proven);
    EXPECT_EQ(describe(proven.error()), row.failure);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfResult, AProof,
    testing::Values(ProofRow{"visual", "visual.jxl", false, nullptr},
                    ProofRow{"losslessRebuildsThePhoto", "lossless.jxl", true, nullptr},
                    ProofRow{"compatibleJpeg", "compatible.jpg", false, nullptr},
                    ProofRow{"truncatedJxl", "truncated.jxl", false, kUndecodable},
                    ProofRow{"garbageJxl", "garbage.jxl", false, kUndecodable},
                    ProofRow{"missing", "missing.jxl", false, kUndecodable},
                    ProofRow{"truncatedJpeg", "truncated.jpg", false, kUndecodable},
                    ProofRow{"pngNamedJpeg", "png-named.jpg", false, kUndecodable},
                    ProofRow{"losslessOfAnotherPhoto", "other-lossless.jxl", true, kNotTheOriginal},
                    ProofRow{"noJpegToRebuild", "visual.jxl", true, kNotTheOriginal}),
    [](const testing::TestParamInfo<ProofRow>& info) { return std::string(info.param.name); });
