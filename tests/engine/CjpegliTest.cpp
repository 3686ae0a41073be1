// The own JPEG encoder, run as the engine runs it: the built program in libexec/nimbra.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
// glib's headers use names that Qt defines as keywords, so they come first.
#include <vips/vips8>

#include "WideGamut.h"
// clang-format off
#include <QColorSpace>
// clang-format on
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"

namespace {

// The encoder sits beside the test's bin folder: <prefix>/libexec/nimbra/cjpegli.
std::filesystem::path encoder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "libexec" /
         "nimbra" / "cjpegli";
}

struct EncoderRun {
  int status = -1;
  std::string lastErrorLine;
};

EncoderRun run(const std::vector<std::string>& arguments, const TempDir& folder) {
  const auto errors = folder / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 goes to a file in the test's folder so its last line can be read; descriptor 1
  // goes to /dev/null.
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string program = encoder().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  EncoderRun result;
  // status stays -1 when the program cannot be started or ends by a signal, so tests expecting a
  // non-zero status also catch a crash.
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::string text = readFile(errors);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Trailing newlines are dropped first, so "a\nb\n\n" yields "b"; text with no newline is
  // returned whole.
  result.lastErrorLine =
      text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  std::filesystem::remove(errors);
  return result;
}

// What a JPEG's header says about how it was quantised.
struct JpegHeader {
  std::vector<std::array<int, 64>> tables;  // in the file's (zigzag) order
  struct Component {
    int horizontal = 0;
    int vertical = 0;
    int table = 0;
  };
  std::vector<Component> components;
  // The APP2 markers' ICC profile, put together in their order; none when there are none or
  // they do not make one whole profile.
  std::optional<std::string> iccProfile;
  int iccMarkers = 0;
};

JpegHeader readHeader(const std::filesystem::path& jpeg) {
  const std::string text = readFile(jpeg);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  JpegHeader header;
  struct IccChunk {
    std::size_t sequence;  // from 1
    std::size_t count;
    std::string bytes;
  };
  std::vector<IccChunk> iccChunks;
  std::size_t at = 2;  // after the start-of-image marker
  // Walks marker segments from just after start-of-image and stops at the first byte that is not
  // 0xFF or when four bytes no longer fit.
  while (at + 4 <= text.size() && bytes[at] == 0xFF) {
    const int marker = bytes[at + 1];
    // The big-endian length counts its own two bytes but not the marker's, so the next marker is
    // at at + 2 + length.
    const std::size_t length = bytes[at + 2] << 8 | bytes[at + 3];
    const std::size_t end = std::min(text.size(), at + 2 + length);
    std::size_t field = at + 4;
    // 0xDB segments (quantisation tables) may hold several tables, each one precision/identifier
    // byte and 64 one-byte entries.
    if (marker == 0xDB) {
      while (field + 1 + 64 <= end) {
        std::array<int, 64> table{};
        for (int i = 0; i < 64; ++i) table[i] = bytes[field + 1 + i];
        header.tables.push_back(table);
        field += 1 + 64;
      }
    } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      // In 0xC0 to 0xC2 (frame headers) the component count is at field + 5, and each component
      // takes three bytes: identifier, sampling factors, table number.
      for (int i = 0, count = bytes[field + 5]; i < count && field + 9 + 3 * i <= end; ++i) {
        const unsigned char* component = bytes + field + 6 + 3 * i;
        // The sampling byte holds the horizontal factor in its high four bits and the vertical in
        // its low four.
        header.components.push_back({component[1] >> 4, component[1] & 15, component[2]});
      }
    } else if (marker == 0xE2 && end >= field + 14 &&
               text.compare(field, 12, std::string("ICC_PROFILE\0", 12)) == 0) {
      // After the 12-byte signature come the chunk's sequence number and the chunk count, then the
      // profile bytes.
      iccChunks.push_back(
          {bytes[field + 12], bytes[field + 13], text.substr(field + 14, end - field - 14)});
    } else if (marker == 0xDA) {
      // Start-of-scan is followed by entropy-coded data, not marker segments, so reading stops
      // here.
      break;
    }
    at += 2 + length;
  }
  header.iccMarkers = int(iccChunks.size());
  if (!iccChunks.empty()) {
    std::string profile;
    for (std::size_t i = 0; i < iccChunks.size(); ++i) {
      const IccChunk& chunk = iccChunks[i];
      // Chunks out of order or with a count that does not match their number leave iccProfile
      // empty while iccMarkers still counts them.
      if (chunk.sequence != i + 1 || chunk.count != iccChunks.size()) return header;
      profile += chunk.bytes;
    }
    header.iccProfile = profile;
  }
  return header;
}

// The libjpeg quality (1 to 100) at which `base`, an Annex K table in natural order, scales to
// `table`; -1 when it is no such table.
int qualityOf(const std::array<int, 64>& table, const std::array<int, 64>& base) {
  static constexpr std::array<int, 64> zigzag{
      0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
      41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
      30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  for (int quality = 1; quality <= 100; ++quality) {
    // libjpeg's scaling: quality 84 gives 200 - 168 = 32, so a base entry of 16 becomes (16 * 32 +
    // 50) / 100 = 5.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    bool same = true;
    for (int i = 0; i < 64 && same; ++i) {
      // zigzag[i] is the natural-order position of the file's i-th entry, so the base is compared
      // in the file's order.
      same = table[i] == std::clamp((base[zigzag[i]] * scale + 50) / 100, 1, 255);
    }
    if (same) return quality;
  }
  return -1;
}

constexpr std::array<int, 64> kLuminance{
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominance{
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// A leftover name beginning with "." in the output's folder fails the tests that use this.
bool holdsHiddenFiles(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

TEST(TheOwnCjpegli, refusesACommandLineItDoesNotKnow) {
  TempDir folder;
  const auto png = (folder / "in.png").string();
  fixtures::writePhoto(png);
  const auto out = (folder / "out.jpg").string();
  // Each command is missing the output or distance, has a distance that is empty, not a number or
  // negative, adds an unknown option, or adds an extra argument.
  const std::vector<std::vector<std::string>> commands{
      {},
      {png},
      {png, out},
      {png, out, "--distance="},
      {png, out, "--distance=abc"},
      {png, out, "--distance=-1"},
      {png, out, "--distance=1", "--quality=90"},
      {png, out, "extra", "--distance=1"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(testing::PrintToString(command));
    const EncoderRun result = run(command, folder);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.lastErrorLine.find("usage"), std::string::npos) << result.lastErrorLine;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(TheOwnCjpegli, failsWithAReasonAndLeavesNothingForAnUnreadableInput) {
  TempDir folder;
  writeFile(folder / "notes.png", "not an image\n");
  fixtures::writeJpeg(folder / "whole.jpg", {.width = 256, .height = 192});
  const std::string whole = readFile(folder / "whole.jpg");
  // Half of a valid JPEG: its headers read, but its pixel data ends early.
  writeFile(folder / "truncated.jpg", whole.substr(0, whole.size() / 2));
  const auto out = folder / "results" / "out.jpg";
  std::filesystem::create_directories(out.parent_path());
  for (const std::string input : {"missing.png", "notes.png", "truncated.jpg"}) {
    SCOPED_TRACE(input);
    const EncoderRun result =
        run({(folder / input).string(), out.string(), "--distance=1"}, folder);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.lastErrorLine.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(holdsHiddenFiles(out.parent_path()));
  }
}

// A disk of 64 KB of its own, mounted for the test: only root may mount one.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& folder) : m_folder(folder) {
    std::filesystem::create_directories(folder);
    // The disk is mounted only when running as root; otherwise mounted() is false and the test
    // skips.
    m_mounted =
        ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  ~SmallDisk() {
    // A lazy unmount, so the folder is released even if something still holds it open.
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return m_mounted; }

 private:
  std::filesystem::path m_folder;
  bool m_mounted = false;
};

TEST(TheOwnCjpegli, onAFullDiskSaysSoInTheSystemsWordsAndLeavesNoPartOfItsJpeg) {
  TempDir folder;
  const SmallDisk disk(folder / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own could be mounted";
  const auto photo = folder / "photo.png";
  fixtures::writePhoto(photo, {.width = 1200, .height = 900});
  const auto out = folder / "disk" / "out.jpg";
  // A new file, and one that takes the place of an earlier file, which must stay as it was.
  for (const bool earlierFile : {false, true}) {
    SCOPED_TRACE(earlierFile ? "over an earlier file" : "a new file");
    // The second pass writes a small file at the output's place before the encoder runs over it.
    if (earlierFile) writeFile(out, "earlier");
    const EncoderRun result = run({photo.string(), out.string(), "--distance=0.8"}, folder);
    EXPECT_NE(result.status, 0);
    // The last line of stderr must end with the system's own message for ENOSPC.
    EXPECT_TRUE(result.lastErrorLine.ends_with(std::strerror(ENOSPC))) << result.lastErrorLine;
    EXPECT_FALSE(holdsHiddenFiles(out.parent_path()));
    if (earlierFile) {
      EXPECT_EQ(readFile(out), "earlier");
    } else {
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
}

// A photo with its chroma at full resolution, and a JPEG that stores it at half: libvips halves
// it below quality 90.
enum class Chroma { full, halved };

// The libjpeg quality of both tables and the luminance's sampling factors (the chrominance is
// sampled once per that many pixels) for a photo at a distance.
struct Calibrated {
  Chroma source;
  std::string distance;
  int quality;
  int horizontal;
  int vertical;
};

class TheOwnCjpegliAtADistance : public testing::TestWithParam<Calibrated> {};

TEST_P(TheOwnCjpegliAtADistance, quantisesAndSamplesAsCalibrated) {
  const Calibrated& c = GetParam();
  TempDir folder;
  // A PNG keeps full chroma; a JPEG written at quality 85 stores it halved.
  const auto photo = folder / (c.source == Chroma::full ? "in.png" : "in.jpg");
  fixtures::writePhoto(photo, {.quality = 85});
  const auto out = folder / "out.jpg";
  const EncoderRun result = run({photo.string(), out.string(), "--distance=" + c.distance}, folder);
  ASSERT_EQ(result.status, 0) << result.lastErrorLine;
  const JpegHeader header = readHeader(out);
  ASSERT_EQ(header.components.size(), 3u);
  ASSERT_EQ(header.tables.size(), 2u);
  // Each component's table number selects its table: 0 is luminance and 1 the first chrominance.
  EXPECT_EQ(qualityOf(header.tables[header.components[0].table], kLuminance), c.quality);
  EXPECT_EQ(qualityOf(header.tables[header.components[1].table], kChrominance), c.quality);
  // Both chrominance components must share one table.
  EXPECT_EQ(header.components[2].table, header.components[1].table);
  EXPECT_EQ(header.components[0].horizontal, c.horizontal);
  EXPECT_EQ(header.components[0].vertical, c.vertical);
  for (const std::size_t chroma : {1u, 2u}) {
    EXPECT_EQ(header.components[chroma].horizontal, 1);
    EXPECT_EQ(header.components[chroma].vertical, 1);
  }
  // The default fixture photo is 64 by 48, and its marker pixel must stay at (2, 2).
  EXPECT_EQ(fixtures::pixelSize(out), (fixtures::PixelSize{64, 48}));
  EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(out, 2, 2)));
  EXPECT_FALSE(holdsHiddenFiles(folder.path()));
}

// The rows of the calibration table, a distance between two of them, and distances outside the
// table, which take its first or last row.
INSTANTIATE_TEST_SUITE_P(CalibrationRows, TheOwnCjpegliAtADistance,
                         testing::Values(Calibrated{Chroma::full, "0.8", 84, 1, 1},
                                         Calibrated{Chroma::halved, "0.8", 86, 2, 2},
                                         Calibrated{Chroma::halved, "0.5", 89, 1, 1},
                                         Calibrated{Chroma::halved, "0.9", 85, 2, 2},
                                         Calibrated{Chroma::full, "0.1", 100, 1, 1},
                                         Calibrated{Chroma::full, "0", 100, 1, 1},
                                         Calibrated{Chroma::full, "6.4", 20, 1, 1},
                                         Calibrated{Chroma::halved, "10", 21, 2, 2}));

TEST(TheOwnCjpegli, neverWritesALargerFileForALargerDistance) {
  TempDir folder;
  // Full chroma, and chroma that the JPEG stores halved.
  for (const std::string name : {"in.png", "in.jpg"}) {
    SCOPED_TRACE(name);
    const auto photo = folder / name;
    fixtures::writePhoto(photo, {.width = 480, .height = 320, .quality = 85});
    // Starting at the largest value lets the first distance pass; each later file must be no
    // larger than the one before.
    std::uintmax_t previous = std::numeric_limits<std::uintmax_t>::max();
    for (const std::string distance : {"0", "0.1", "0.3", "0.5", "0.65", "0.8", "0.9", "1", "1.25",
                                       "1.5", "1.75", "2", "2.5", "3", "4", "5", "6.4", "8"}) {
      SCOPED_TRACE(distance);
      const auto out = folder / ("d" + distance + ".jpg");
      const EncoderRun result =
          run({photo.string(), out.string(), "--distance=" + distance}, folder);
      ASSERT_EQ(result.status, 0) << result.lastErrorLine;
      const std::uintmax_t size = std::filesystem::file_size(out);
      // Distances are tried in rising order, each written to its own file.
      EXPECT_LE(size, previous);
      previous = size;
    }
  }
}

TEST(TheOwnCjpegli, flattensAlphaOnWhiteAndReducesDeepPixelsToEightBitSRGB) {
  TempDir folder;
  struct Case {
    std::string name;
    fixtures::PhotoTraits traits;
  };
  for (const Case& c :
       {Case{"alpha.png", {.alpha = true}}, Case{"deep.png", {.sixteenBit = true}},
        Case{"deep.tif", {.alpha = true, .sixteenBit = true}}, Case{"linear.pfm", {}}}) {
    SCOPED_TRACE(c.name);
    const auto input = folder / c.name;
    fixtures::writePhoto(input, c.traits);
    const auto out = folder / (c.name + ".jpg");
    const EncoderRun result = run({input.string(), out.string(), "--distance=1"}, folder);
    ASSERT_EQ(result.status, 0) << result.lastErrorLine;
    EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(out, 2, 2)));
    // With alpha the pixel at (62, 40) must come out near white after flattening onto white;
    // otherwise its red stays below 100.
    const fixtures::Rgb edge = fixtures::storedPixel(out, 62, 40);
    if (c.traits.alpha) {
      EXPECT_GT(std::min({edge.r, edge.g, edge.b}), 240) << edge;
    } else {
      EXPECT_LT(edge.r, 100) << edge;
    }
  }
}

TEST(TheOwnCjpegli, keepsGreyGreyAndWritesNoMetadataNorTurnsThePixels) {
  TempDir folder;
  const auto grey = folder / "grey.png";
  fixtures::writePhoto(grey, {.grey = true});
  ASSERT_EQ(run({grey.string(), (folder / "grey.jpg").string(), "--distance=1"}, folder).status, 0);
  const fixtures::Rgb pixel = fixtures::storedPixel(folder / "grey.jpg", 30, 30);
  EXPECT_EQ(pixel.r, pixel.g);
  EXPECT_EQ(pixel.g, pixel.b);
  const JpegHeader header = readHeader(folder / "grey.jpg");
  // A grey input stays one component with a single quantisation table.
  EXPECT_EQ(header.components.size(), 1u);
  EXPECT_EQ(header.tables.size(), 1u);

  const auto camera = folder / "camera.jpg";
  fixtures::writeJpeg(camera, {.orientation = 6, .camera = fixtures::CameraMetadata{}});
  const auto out = folder / "out.jpg";
  ASSERT_EQ(run({camera.string(), out.string(), "--distance=1"}, folder).status, 0);
  EXPECT_FALSE(fixtures::metadataValue(out, "Exif.Image.Make"));
  EXPECT_FALSE(fixtures::exifOrientation(out));
  EXPECT_FALSE(fixtures::metadataValue(out, "Xmp.photoshop.City"));
  // Stored as the input stores them: the orientation travels with the copied metadata.
  EXPECT_EQ(fixtures::pixelSize(out), (fixtures::PixelSize{64, 48}));
  EXPECT_FALSE(fixtures::isMarker(fixtures::storedPixel(out, 2, 2)));
}

// Photos in colour spaces wider than sRGB (WideGamut.h).
using fixtures::patchInLinearSRGB;
using fixtures::wideGamutPixels;
using fixtures::writeStatedSpaceHeif;

vips::VImage withProfile(vips::VImage image, const std::string& profile) {
  // copy() gives an image of its own, so setting its profile leaves wideGamutPixels()'s image
  // untouched.
  image = image.copy();
  vips_image_set_blob_copy(image.get_image(), VIPS_META_ICC_NAME, profile.data(), profile.size());
  return image;
}

std::string qtProfile(QColorSpace::NamedColorSpace space) {
  return QColorSpace(space).iccProfile().toStdString();
}

std::string savedProfile(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  // The first call with no buffer only reports the size; the second fills the buffer. The profile
  // is closed afterwards, so the caller must not use it again.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Adobe RGB's primaries with tabulated curves, as profiles built from measurements have them:
// too large for one JPEG marker.
std::string largeAdobeRgbProfile() {
  const cmsCIExyY white{0.3127, 0.3290, 1};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
  std::vector<cmsUInt16Number> table(12000);
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = cmsUInt16Number(65535 * std::pow(double(i) / (table.size() - 1), 563.0 / 256));
  }
  std::array<cmsToneCurve*, 3> curves{};
  for (auto& curve : curves) {
    // All three channels get the same tabulated curve, built from the 12,000-entry table.
    curve = cmsBuildTabulatedToneCurve16(nullptr, table.size(), table.data());
  }
  std::string profile = savedProfile(cmsCreateRGBProfile(&white, &primaries, curves.data()));
  for (auto* curve : curves) cmsFreeToneCurve(curve);
  return profile;
}

std::string greyGamma22Profile() {
  const cmsCIExyY white{0.3127, 0.3290, 1};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  std::string profile = savedProfile(cmsCreateGrayProfile(&white, curve));
  cmsFreeToneCurve(curve);
  return profile;
}

enum class OutputProfile { none, theSource, displayP3 };

struct SourceSpace {
  std::string name;
  // Writes the photo and returns the profile it carries (empty for none).
  std::function<std::string(const std::filesystem::path&)> write;
  OutputProfile profile;
  int components;
  bool beyondSRGB;  // holds the green patch of a wide space
};

// gtest prints a parameter with this, so failures name the source file instead of dumping the
// struct.
void PrintTo(const SourceSpace& source, std::ostream* out) { *out << source.name; }

class TheOwnCjpegliOnAColourSpace : public testing::TestWithParam<SourceSpace> {};

TEST_P(TheOwnCjpegliOnAColourSpace, keepsThePhotosSpaceAndItsProfile) {
  const SourceSpace& source = GetParam();
  TempDir folder;
  const auto photo = folder / source.name;
  const std::string sourceProfile = source.write(photo);
  const auto out = folder / "out.jpg";
  const EncoderRun result = run({photo.string(), out.string(), "--distance=0.8"}, folder);
  ASSERT_EQ(result.status, 0) << result.lastErrorLine;

  const JpegHeader header = readHeader(out);
  EXPECT_EQ(header.components.size(), std::size_t(source.components));
  switch (source.profile) {
    case OutputProfile::none:
      EXPECT_EQ(header.iccMarkers, 0);
      break;
    case OutputProfile::theSource:
      ASSERT_TRUE(header.iccProfile);
      EXPECT_TRUE(*header.iccProfile == sourceProfile);
      // One marker holds at most 65,519 bytes of profile.
      EXPECT_EQ(header.iccMarkers, int(sourceProfile.size() + 65518) / 65519);
      break;
    case OutputProfile::displayP3: {
      ASSERT_TRUE(header.iccProfile);
      const QColorSpace space =
          QColorSpace::fromIccProfile(QByteArray::fromStdString(*header.iccProfile));
      ASSERT_TRUE(space.isValid());
      EXPECT_EQ(space.primaries(), QColorSpace::Primaries::DciP3D65);
      EXPECT_EQ(space.transferFunction(), QColorSpace::TransferFunction::SRgb);
      break;
    }
  }
  if (source.beyondSRGB) {
    // Linear sRGB needs a red well below nought for that green.
    const auto [red, green, blue] = patchInLinearSRGB(out);
    EXPECT_LT(red, -0.1) << red << " " << green << " " << blue;
    EXPECT_GT(green, 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TheOwnCjpegliOnAColourSpace,
    testing::Values(
        SourceSpace{"adobe-rgb.jpg",
                    [](const std::filesystem::path& file) {
                      const std::string profile = qtProfile(QColorSpace::AdobeRgb);
                      withProfile(wideGamutPixels(), profile)
                          .jpegsave(file.c_str(), vips::VImage::option()->set("Q", 95));
                      return profile;
                    },
                    OutputProfile::theSource, 3, true},
        SourceSpace{"display-p3.png",
                    [](const std::filesystem::path& file) {
                      const std::string profile = qtProfile(QColorSpace::DisplayP3);
                      withProfile(wideGamutPixels(), profile).pngsave(file.c_str());
                      return profile;
                    },
                    OutputProfile::theSource, 3, true},
        SourceSpace{"display-p3.heic",
                    [](const std::filesystem::path& file) {
                      // The HEIF states its colour space without an ICC profile, so no profile is
                      // returned and a Display P3 profile is expected in the output.
                      writeStatedSpaceHeif(file, heif_color_primaries_SMPTE_EG_432_1,
                                           heif_transfer_characteristic_IEC_61966_2_1);
                      return std::string();
                    },
                    OutputProfile::displayP3, 3, true},
        // 16 bits, and a profile that takes two markers.
        SourceSpace{"large-profile.tif",
                    [](const std::filesystem::path& file) {
                      const std::string profile = largeAdobeRgbProfile();
                      const vips::VImage deep =
                          (wideGamutPixels() * 257)
                              .cast(VIPS_FORMAT_USHORT)
                              .copy(vips::VImage::option()->set("interpretation",
                                                                VIPS_INTERPRETATION_RGB16));
                      withProfile(deep, profile).tiffsave(file.c_str());
                      return profile;
                    },
                    OutputProfile::theSource, 3, true},
        // A curve for screens of a high dynamic range, which no profile of 8-bit values holds.
        SourceSpace{"hdr.heic",
                    [](const std::filesystem::path& file) {
                      writeStatedSpaceHeif(file, heif_color_primaries_ITU_R_BT_2020_2_and_2100_0,
                                           heif_transfer_characteristic_ITU_R_BT_2100_0_PQ);
                      return std::string();
                    },
                    OutputProfile::none, 3, false},
        SourceSpace{"untagged.png",
                    [](const std::filesystem::path& file) {
                      fixtures::writePhoto(file);
                      return std::string();
                    },
                    OutputProfile::none, 3, false},
        SourceSpace{"grey.jpg",
                    [](const std::filesystem::path& file) {
                      fixtures::writePhoto(file, {.grey = true});
                      return std::string();
                    },
                    OutputProfile::none, 1, false},
        SourceSpace{"grey-gamma-2.2.png",
                    [](const std::filesystem::path& file) {
                      const std::string profile = greyGamma22Profile();
                      // Band 1 of the wide-gamut pixels becomes a one-band image tagged as grey.
                      withProfile(wideGamutPixels()[1], profile)
                          .copy(vips::VImage::option()->set("interpretation",
                                                            VIPS_INTERPRETATION_B_W))
                          .pngsave(file.c_str());
                      return profile;
                    },
                    OutputProfile::theSource, 1, false}));

// An ICC profile spliced into a JPEG right after its start-of-image marker, in one APP2 marker.
std::string withIccMarker(const std::string& jpeg, const std::string& profile) {
  // Sequence number 1 of a count of 1: the whole profile in a single chunk.
  const std::string payload = std::string("ICC_PROFILE\0", 12) + '\x01' + '\x01' + profile;
  // The length counts itself, so a 560-byte profile gives 560 + 14 + 2 = 576.
  const std::size_t length = payload.size() + 2;
  const std::string marker =
      std::string("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload;
  // The first two bytes are the start-of-image marker; the APP2 segment goes straight after them.
  return jpeg.substr(0, 2) + marker + jpeg.substr(2);
}

TEST(TheOwnCjpegli, convertsToSRGBWithoutAProfileWhenThePhotosProfileIsUnusable) {
  TempDir folder;
  fixtures::writeJpeg(folder / "plain.jpg");
  const std::string plain = readFile(folder / "plain.jpg");
  const std::string adobe = qtProfile(QColorSpace::AdobeRgb);
  const auto withHeaderField = [&adobe](std::size_t at, const char* value) {
    std::string profile = adobe;
    // Overwrites four bytes of the profile's header: offset 16 holds the colour space and offset
    // 12 the device class.
    profile.replace(at, 4, value, 4);
    return profile;
  };
  // A 128-byte header followed by a tag count of 0xFFFFFFFF, far more tags than the file can hold.
  std::string noRoomForTags = adobe.substr(0, 128) + std::string("\xFF\xFF\xFF\xFF", 4);
  // The size field is set to 132 (0x84), the header and tag count only, so the size itself looks
  // consistent.
  noRoomForTags.replace(0, 4, std::string("\0\0\0\x84", 4));
  const std::vector<std::pair<std::string, std::string>> profiles{
      {"truncated", adobe.substr(0, adobe.size() / 2)},
      {"header only", adobe.substr(0, 128)},
      {"a tag table larger than the profile", noRoomForTags},
      {"not a profile", std::string(600, '\x5A')},
      {"of a CMYK space", withHeaderField(16, "CMYK")},
      {"of a grey space for RGB pixels", greyGamma22Profile()},
      {"a device link", withHeaderField(12, "link")},
  };
  for (const auto& [what, profile] : profiles) {
    SCOPED_TRACE(what);
    const auto photo = folder / "photo.jpg";
    writeFile(photo, withIccMarker(plain, profile));
    const auto out = folder / "out.jpg";
    const EncoderRun result = run({photo.string(), out.string(), "--distance=1"}, folder);
    ASSERT_EQ(result.status, 0) << result.lastErrorLine;
    // The encoder must handle an unusable profile without writing anything to stderr.
    EXPECT_EQ(result.lastErrorLine, "");
    const JpegHeader header = readHeader(out);
    EXPECT_EQ(header.components.size(), 3u);
    // The output carries no profile at all; its three components and its marker pixel show the
    // pixels were still encoded.
    EXPECT_EQ(header.iccMarkers, 0);
    EXPECT_TRUE(fixtures::isMarker(fixtures::storedPixel(out, 2, 2)));
  }
}

}  // namespace
