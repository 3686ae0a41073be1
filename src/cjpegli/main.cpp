// Nimbra's own JPEG encoder, for systems without libjxl's cjpegli: the same command line
// (`cjpegli IN OUT --distance=D`) and the same relation between distance and quality, written
// with libvips. The output is 8-bit sRGB (or grey) with optimised Huffman tables and no
// metadata; it appears at OUT complete or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <vips/vips8>

namespace {

using vips::VImage;

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

struct Arguments {
  std::filesystem::path input;
  std::filesystem::path output;
  double distance = 1.0;
};

std::optional<double> parseDistance(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string value(text);
  char* end = nullptr;
  errno = 0;
  const double distance = std::strtod(value.c_str(), &end);
  if (errno != 0 || end != value.c_str() + value.size() || !std::isfinite(distance) ||
      distance < 0) {
    return std::nullopt;
  }
  return distance;
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
  constexpr std::string_view distanceOption = "--distance=";
  Arguments arguments;
  std::vector<std::string> positional;
  bool hasDistance = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(distanceOption)) {
      const auto distance = parseDistance(argument.substr(distanceOption.size()));
      if (!distance) return std::nullopt;
      arguments.distance = *distance;
      hasDistance = true;
    } else if (argument.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.emplace_back(argument);
    }
  }
  if (positional.size() != 2 || !hasDistance) return std::nullopt;
  arguments.input = positional[0];
  arguments.output = positional[1];
  return arguments;
}

// jpegli's relation between Butteraugli distance and libjpeg quality.
int qualityForDistance(double distance) {
  const double quality = distance <= 6.4
                             ? 100.0 - (distance - 0.1) / 0.09
                             : 30.0 - 5.0 * std::log(6.25 * (distance - 6.4)) / std::log(2.5);
  return std::clamp(int(std::lround(quality)), 1, 100);
}

std::optional<VImage> load(const std::filesystem::path& file) {
  const auto options = [] { return VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED); };
  try {
    // The source form never reads "[options]" out of a file name.
    return VImage::new_from_source(vips::VSource::new_from_file(file.c_str()), "", options());
  } catch (const vips::VError&) {
  }
  // Kinds without a source loader (BMP through ImageMagick) have a buffer one.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return std::nullopt;
  try {
    return VImage::new_from_buffer(bytes.data(), bytes.size(), "", options()).copy_memory();
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

bool isGrey(const VImage& image) {
  const auto interpretation = image.interpretation();
  return interpretation == VIPS_INTERPRETATION_B_W || interpretation == VIPS_INTERPRETATION_GREY16;
}

// 8-bit sRGB or grey, alpha flattened onto white, pixels as stored (the orientation is the
// metadata's business, and this encoder writes none).
VImage prepare(VImage image) {
  if (image.get_typeof(VIPS_META_ICC_NAME)) {
    try {
      image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
    } catch (const vips::VError&) {
      // A broken profile: the pixels are taken as sRGB.
    }
  }
  if ((image.format() == VIPS_FORMAT_FLOAT || image.format() == VIPS_FORMAT_DOUBLE) &&
      (image.interpretation() == VIPS_INTERPRETATION_sRGB ||
       image.interpretation() == VIPS_INTERPRETATION_B_W) &&
      image.bands() >= 3) {
    // Floating-point photos (PFM) hold linear light from 0 to 1.
    image = image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
  }
  const bool grey = isGrey(image) && image.bands() <= 2;
  const auto target = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  if (image.interpretation() != target) image = image.colourspace(target);
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  if (image.bands() == 2 || image.bands() == 4) {
    image = image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
  }
  if (image.bands() > 3) image = image.extract_band(0, VImage::option()->set("n", 3));
  return image.cast(VIPS_FORMAT_UCHAR);
}

int fail(const std::string& reason) {
  std::cerr << reason << std::endl;
  return kFailure;
}

// A hidden name beside `output`, so that the final rename stays on one file system.
std::optional<std::filesystem::path> createTemporary(const std::filesystem::path& output) {
  const auto folder = output.has_parent_path() ? output.parent_path() : ".";
  std::string pattern = (folder / ("." + output.filename().string() + ".XXXXXX")).string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return std::nullopt;
  // mkstemp makes the file private; a result gets the permissions of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  return std::filesystem::path(pattern);
}

int encode(const Arguments& arguments) {
  const auto image = load(arguments.input);
  if (!image) return fail("cannot read the input image: " + arguments.input.string());
  const auto temporary = createTemporary(arguments.output);
  if (!temporary) {
    return fail(std::string("cannot write ") + arguments.output.string() + ": " +
                std::strerror(errno));
  }
  try {
    prepare(*image).jpegsave_target(vips::VTarget::new_to_file(temporary->c_str()),
                                    VImage::option()
                                        ->set("Q", qualityForDistance(arguments.distance))
                                        ->set("optimize_coding", true)
                                        ->set("strip", true));
  } catch (const vips::VError& error) {
    std::filesystem::remove(*temporary);
    std::string reason = error.what();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    const auto lastLine = reason.rfind('\n');
    if (lastLine != std::string::npos) reason = reason.substr(lastLine + 1);
    return fail("cannot encode " + arguments.input.string() + ": " + reason);
  }
  std::error_code renamed;
  std::filesystem::rename(*temporary, arguments.output, renamed);
  if (renamed) {
    std::filesystem::remove(*temporary);
    return fail("cannot write " + arguments.output.string() + ": " + renamed.message());
  }
  return 0;
}

void ignoreLibraryWarnings(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = parseArguments(argc, argv);
  if (!arguments) {
    std::cerr << "usage: cjpegli IN OUT --distance=D" << std::endl;
    return kUsageError;
  }
  if (VIPS_INIT(argv[0]) != 0) return fail("cannot start libvips");
  // Warnings would push the reason of a failure off the last line of standard error.
  g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, ignoreLibraryWarnings, nullptr);
  const int status = encode(*arguments);
  vips_shutdown();
  return status;
}
