#include "Converter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <charconv>

#include "Image.h"
#include "MemoryModel.h"
#include "Metadata.h"
#include "OutputNames.h"
#include "Texts.h"
#include "WorkFiles.h"

namespace JXLConverter {

namespace {

namespace fs = std::filesystem;

// Shortest text that reads back as the same double, with at least one digit after the point.
std::string distanceText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Whatever happens in convert, its claim on the output name and its work folder end with it.
class ConversionScope final {
 public:
  ConversionScope() = default;
  ~ConversionScope() {
    if (m_reservation) release(*m_reservation);
    if (m_workFolder) removeQuietly(*m_workFolder);
  }
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;

  void holdReservation(const fs::path& output) { m_reservation = output; }
  void dropReservation() { m_reservation.reset(); }
  void holdWorkFolder(const fs::path& folder) { m_workFolder = folder; }

 private:
  std::optional<fs::path> m_reservation;
  std::optional<fs::path> m_workFolder;
};

// Only the modification time can be carried over: Linux offers no call that sets a file's
// birth time, which the file system fixes when the output is created.
void carryDatesOver(const fs::path& from, const fs::path& to) {
  struct stat info {};
  if (::stat(from.c_str(), &info) != 0) return;
  const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  ::utimensat(AT_FDCWD, to.c_str(), times, 0);
}

// How one photo goes through its conversion, decided from its name and its header.
struct ConversionRoute {
  bool needsResize = false;
  bool needsDecode = false;
  bool jpegReadDirectly = false;
};

ConversionRoute routeOf(const fs::path& input, const ImageProperties& photo,
                        const ConvertOptions& options) {
  const std::string ext = lowerExtension(input);
  ConversionRoute route;
  route.needsResize = options.maxPixels && *options.maxPixels < std::max(photo.width, photo.height);
  route.needsDecode = decodeExtensions().contains(ext);
  route.jpegReadDirectly = jpegExtensions().contains(ext) && !route.needsResize;
  return route;
}

// How the encoder is run for one photo: the route, the memory it needs and the effort it runs
// at to fit its budget.
struct EncoderPlan {
  ConversionRoute route;
  std::int64_t decodeMemory = 0;  // this process's, while the photo becomes the PNG
  EncoderJob job;                 // at the effort that fits, or the lowest when none does
  EncoderMemory encoder;
  bool fits = false;

  std::int64_t peak() const { return std::max(decodeMemory, encoder.resident); }
};

std::int64_t budgetOf(const ConvertOptions& options) {
  return options.memoryBudget > 0 ? options.memoryBudget : conversionMemoryBudget();
}

EncoderPlan planConversion(const fs::path& input, const PhotoFacts& facts,
                           const ConvertOptions& options) {
  const ImageProperties& photo = facts.header;
  EncoderPlan plan;
  plan.route = routeOf(input, photo, options);
  EncoderJob& job = plan.job;
  job = {options.mode, options.effort, options.threads, plan.route.jpegReadDirectly};
  if (plan.route.needsResize || plan.route.needsDecode) {
    // The encoder reads the intermediate PNG: one frame, in 8 or 16 bits.
    job.pixels = photo.pixelsWithin(plan.route.needsResize ? *options.maxPixels : 0);
    job.bytesPerPixel = std::max(photo.bands, 3) * std::min(photo.sampleBytes, 2);
    plan.decodeMemory = JXLConverter::decodeMemory(photo.kind, photo.pixels(), photo.sampleBytes,
                                                   job.pixels, DecodeInto::png);
  } else {
    job.pixels = photo.pixels() * photo.frames;
    job.bytesPerPixel = std::max(photo.bands, 3) * photo.sampleBytes;
  }
  // A downscaled picture is taken to be as detailed a pixel as the photo it comes from.
  if (options.mode != QualityMode::compatible) job.detail = facts.detail;
  job.flattest = options.assumeFlattest;

  const std::int64_t budget = budgetOf(options);
  const auto effort = effortWithin(job, budget);
  job.effort = effort.value_or(1);
  plan.encoder = encoderMemory(job);
  plan.fits = effort && plan.decodeMemory <= budget;
  return plan;
}

// Why a photo's header could not be read: it may simply be gone.
Error unreadablePhoto(const fs::path& photo) {
  struct stat info {};
  if (::stat(photo.c_str(), &info) != 0 && errno == ENOENT) {
    SystemError gone = SystemError::fromErrno(ENOENT, photo.string());
    gone.cause = FailureCause::photoGone;
    return gone;
  }
  return ConversionError::unreadable();
}

SystemError fileSystemError(const std::error_code& error, const fs::path& subject) {
  return SystemError::fromCode(error, subject.string());
}

fs::path temporaryWorkFolder(const fs::path& temporary, const std::string& workID) {
  return temporary / ("nimbra-" + workID);
}

fs::path hiddenEncoderOutput(const fs::path& folder, const std::string& baseName,
                             const std::string& workID, std::string_view ext) {
  return folder / ("." + baseName + "." + workID + "." + std::string(ext));
}

}  // namespace

std::optional<FileVersion> FileVersion::of(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec};
}

std::vector<std::string> encoderArguments(QualityMode mode, const fs::path& in, const fs::path& out,
                                          int effort, int threads, bool jpegReadDirectly) {
  std::vector<std::string> arguments{in.string(), out.string()};
  if (mode == QualityMode::compatible) {
    arguments.push_back("--distance=" + distanceText(distance(mode)));
    return arguments;
  }
  arguments.push_back("--effort=" + std::to_string(effort));
  arguments.push_back("--num_threads=" + std::to_string(threads));
  arguments.push_back("--quiet");
  if (mode == QualityMode::lossless) {
    arguments.push_back(jpegReadDirectly ? "--lossless_jpeg=1" : "--distance=0");
    return arguments;
  }
  arguments.push_back("--distance=" + distanceText(distance(mode)));
  if (jpegReadDirectly) arguments.push_back("--lossless_jpeg=0");
  return arguments;
}

std::vector<fs::path> workFilesOf(const fs::path& input, const fs::path& folder,
                                  const ConvertOptions& options) {
  std::error_code error;
  const fs::path absoluteFolder = fs::absolute(folder, error);
  std::vector<fs::path> files;
  if (const fs::path temporary = fs::temp_directory_path(error); !error)
    files.push_back(fs::absolute(temporaryWorkFolder(temporary, options.workID), error));
  files.push_back(hiddenEncoderOutput(absoluteFolder, input.stem().string(), options.workID,
                                      fileExtension(options.mode)));
  if (options.mode == QualityMode::compatible)
    files.push_back(hiddenMetadataCopy(absoluteFolder, options.workID));
  return files;
}

bool keepsJpegExactly(const fs::path& input, const ConvertOptions& options) {
  if (options.mode != QualityMode::lossless) return false;
  const auto photo = imageProperties(input);
  return photo && routeOf(input, *photo, options).jpegReadDirectly;
}

std::optional<PhotoFacts> readPhotoFacts(const fs::path& input) {
  const auto version = FileVersion::of(input);
  if (!version) return std::nullopt;
  const auto header = imageProperties(input);
  if (!header) return std::nullopt;
  return PhotoFacts{*header, pictureDetail(input, header->pixels() * header->frames), *version};
}

std::optional<ConversionMemory> conversionMemory(const fs::path& input,
                                                 const ConvertOptions& options) {
  const auto facts = readPhotoFacts(input);
  if (!facts) return std::nullopt;
  return conversionMemory(input, *facts, options);
}

ConversionMemory conversionMemory(const fs::path& input, const PhotoFacts& facts,
                                  const ConvertOptions& options) {
  const EncoderPlan plan = planConversion(input, facts, options);
  return ConversionMemory{plan.peak(), plan.job.effort, plan.fits};
}

Expected<ConversionOutput> convert(const fs::path& givenInput, const fs::path& givenFolder,
                                   const ConvertOptions& options, std::stop_token stop,
                                   const EncoderLocations& encoders) {
  const auto& encoder = options.mode == QualityMode::compatible ? encoders.cjpegli : encoders.cjxl;
  if (!encoder) return ConversionError::encoderMissing();

  // Absolute paths only reach the encoder, so that no file name can be read as an option.
  std::error_code error;
  const fs::path input = fs::absolute(givenInput, error);
  if (error) return fileSystemError(error, givenInput);
  const fs::path folder = fs::absolute(givenFolder, error);
  if (error) return fileSystemError(error, givenFolder);

  fs::create_directories(folder, error);
  if (error) return fileSystemError(error, folder);

  const std::string workID = options.workID.empty() ? newUUID() : options.workID;
  // Only the header is read, if it was not read already; nothing is decoded before the memory is
  // known to suffice.
  const auto current = FileVersion::of(input);
  const bool factsHold = options.facts && current && options.facts->version == *current;
  const auto facts = factsHold ? options.facts : readPhotoFacts(input);
  if (!facts) return unreadablePhoto(input);
  const FileVersion version = facts->version;
  // A photo whose encoder would need more memory than the budget at the asked effort runs at
  // the highest effort that fits, at the same distance.
  const EncoderPlan plan = planConversion(input, *facts, options);
  if (!plan.fits) return ConversionError::tooLarge();
  const bool resize = plan.route.needsResize;

  ConversionScope scope;
  fs::path encoderInput = input;
  bool resetOrientation = false;
  if (resize || plan.route.needsDecode) {
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return fileSystemError(error, "TMPDIR");
    const fs::path workFolder = fs::absolute(temporaryWorkFolder(temporary, workID), error);
    if (error) return fileSystemError(error, temporary);
    fs::create_directories(workFolder, error);
    if (error) return fileSystemError(error, workFolder);
    scope.holdWorkFolder(workFolder);

    encoderInput = workFolder / "frame.png";
    const auto decoded =
        decodeToPNG(input, encoderInput, resize ? options.maxPixels : std::nullopt);
    if (!decoded) return decoded.error();
    resetOrientation = decoded.value();
  }

  const std::string baseName = input.stem().string();
  const std::string outputExt(fileExtension(options.mode));
  fs::path output = reserveOutputURL(folder, baseName, outputExt, options.overwrite);
  scope.holdReservation(output);
  if (fs::equivalent(output, input, error)) {
    // Converting a JPEG into its own folder must not put the result over the photo itself.
    fs::path other = reserveOutputURL(folder, baseName, outputExt, false);
    release(output);
    output = other;
    scope.holdReservation(output);
  }

  // With overwrite, an existing file of the final name stays untouched until the new one is
  // known to be good.
  const fs::path encoderOutput =
      options.overwrite ? hiddenEncoderOutput(folder, baseName, workID, outputExt) : output;

  const auto ran = run(*encoder,
                       encoderArguments(options.mode, encoderInput, encoderOutput, plan.job.effort,
                                        options.threads, plan.route.jpegReadDirectly),
                       stop, std::uint64_t(encoderMemoryLimit(plan.job, budgetOf(options))));
  if (!ran) {
    removeQuietly(encoderOutput);
    return ran.error();
  }

  if (options.mode == QualityMode::compatible) {
    const auto copied = copyMetadata(input, encoderOutput, resetOrientation, workID);
    if (!copied) {
      removeQuietly(encoderOutput);
      return copied.error();
    }
  }

  // A photo saved again while the encoder read it may have given it half of each version.
  if (FileVersion::of(input) != version) {
    removeQuietly(encoderOutput);
    return ConversionError::photoChanged();
  }

  const std::int64_t originalBytes = fileSize(input);
  const std::int64_t newBytes = fileSize(encoderOutput);
  if (newBytes < 1) {
    removeQuietly(encoderOutput);
    return ConversionError::encoderFailed(
        localised("JXLConverter", QT_TRANSLATE_NOOP("JXLConverter", "Ficheiro de saída vazio")));
  }
  if (newBytes >= originalBytes) {
    removeQuietly(encoderOutput);
    return ConversionError::notSmaller();
  }

  carryDatesOver(input, encoderOutput);

  if (encoderOutput != output) {
    // rename(2) replaces an existing file of the final name in one step.
    fs::rename(encoderOutput, output, error);
    if (error) {
      removeQuietly(encoderOutput);
      return fileSystemError(error, output);
    }
  }
  return ConversionOutput{output, originalBytes, newBytes};
}

}  // namespace JXLConverter
