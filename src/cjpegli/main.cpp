// Nimbra's own JPEG encoder, for systems without libjxl's cjpegli: the same command line
// (`cjpegli IN OUT --distance=D`), and at each distance the libjpeg-turbo settings measured to
// look as close to the input as jpegli's output at that distance (Calibration.cpp). libvips
// reads the input; the output is 8-bit RGB (or grey) with optimised Huffman tables, in the
// input's own colour space with its ICC profile where it has one (Pixels.h), or in sRGB without
// one, and no other metadata; it appears at OUT complete or not at all.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <vips/vips8>

#include "Calibration.h"
#include "JpegWriter.h"
#include "OutputFile.h"
#include "Pixels.h"

namespace {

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

int fail(const std::string& reason) {
  std::cerr << reason << std::endl;
  return kFailure;
}

std::string lastLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const auto lineStart = text.rfind('\n');
  return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

int encode(const Arguments& arguments) {
  const auto pixels = loadPixels(arguments.input);
  if (!pixels) return fail("cannot read the input image: " + arguments.input.string());
  const JpegResult jpeg =
      writeSmallestJpeg(pixels->image, pixels->iccProfile,
                        settingsForDistance(arguments.distance, pixels->chromaHalved));
  if (!jpeg.error.empty()) {
    return fail("cannot encode " + arguments.input.string() + ": " + lastLine(jpeg.error));
  }
  // The system's own words end the line: a full disk must read as one.
  if (const std::error_code error = writeOutputFile(arguments.output, jpeg.bytes)) {
    return fail("cannot write " + arguments.output.string() + ": " + error.message());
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
