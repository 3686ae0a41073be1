// The words in which Nimbra speaks about one conversion: compression modes, long-edge limits,
// the record of a result, the kinds of failure and the accepted file kinds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace JXLConverter {

enum class QualityMode { lossless, visual, compact, compatible };

// In the order in which mode pickers list them.
inline constexpr std::array<QualityMode, 4> allQualityModes{
    QualityMode::lossless, QualityMode::visual, QualityMode::compact, QualityMode::compatible};

// Exact, case-sensitive match of the stored raw value.
std::optional<QualityMode> qualityModeFromRaw(std::string_view raw);
std::string_view rawValue(QualityMode mode);
std::string title(QualityMode mode);     // localised
std::string subtitle(QualityMode mode);  // localised
// The encoder's perceptual distance; 0 stands for lossless.
double distance(QualityMode mode);
bool producesJPEG(QualityMode mode);
std::string_view fileExtension(QualityMode mode);
std::string_view formatName(QualityMode mode);

enum class MaxSize : int { original = 0, uhd = 3840, large = 2560, web = 1920 };

inline constexpr std::array<MaxSize, 4> allMaxSizes{MaxSize::original, MaxSize::uhd, MaxSize::large,
                                                    MaxSize::web};

std::optional<MaxSize> maxSizeFromRaw(std::int64_t raw);
int rawValue(MaxSize size);
// The longest edge a converted photo may have; none keeps the photo's size.
std::optional<int> pixels(MaxSize size);
std::string title(MaxSize size);  // localised

struct ConversionOutput {
  std::filesystem::path output;
  std::int64_t originalBytes = 0;
  std::int64_t newBytes = 0;

  // 1 − newBytes ÷ originalBytes; 0 when the original size is unknown.
  double savedFraction() const;
  bool operator==(const ConversionOutput&) const = default;
};

class ConversionError {
 public:
  enum class Kind {
    encoderFailed,
    encoderMissing,
    unreadable,
    notSmaller,
    tooLarge,
    encoderCrashed,
    photoChanged,
    memoryExceeded
  };

  static ConversionError encoderFailed(std::string message) {
    return ConversionError(Kind::encoderFailed, std::move(message));
  }
  static ConversionError encoderMissing() { return ConversionError(Kind::encoderMissing); }
  static ConversionError unreadable() { return ConversionError(Kind::unreadable); }
  static ConversionError notSmaller() { return ConversionError(Kind::notSmaller); }
  // The photo needs more memory than this computer can give its conversion.
  static ConversionError tooLarge() { return ConversionError(Kind::tooLarge); }
  // The encoder ended by a signal; `detail` is its last line of error output or the signal.
  static ConversionError encoderCrashed(std::string detail) {
    return ConversionError(Kind::encoderCrashed, std::move(detail));
  }
  // The photo was written to while it was being converted: the result holds no one version
  // of it.
  static ConversionError photoChanged() { return ConversionError(Kind::photoChanged); }

  // The encoder was ended by its memory limit; `detail` is its last line of error output or
  // the signal.
  static ConversionError memoryExceeded(std::string detail) {
    return ConversionError(Kind::memoryExceeded, std::move(detail));
  }

  Kind kind() const { return m_kind; }
  // The encoder's own text: what encoderFailed shows, the details of a crash or of an ending
  // by the memory limit; empty for the other kinds.
  const std::string& message() const { return m_message; }
  // What the user reads, in the interface language.
  std::string errorDescription() const;

  bool operator==(const ConversionError&) const = default;

 private:
  explicit ConversionError(Kind kind, std::string message = {})
      : m_kind(kind), m_message(std::move(message)) {}

  Kind m_kind;
  std::string m_message;
};

// Lower-case file-name extensions, without the dot.
const std::set<std::string>& jpegExtensions();
const std::set<std::string>& directExtensions();
const std::set<std::string>& decodeExtensions();
const std::set<std::string>& supportedExtensions();

// Only the name decides: the file is not opened, and a name without an extension is not accepted.
bool isSupported(const std::filesystem::path& file);

// The extension of a file name, without the dot, in lower case ("" when there is none).
std::string lowerExtension(const std::filesystem::path& file);

}  // namespace JXLConverter
