/*
 * Gives the engine's vocabulary its values: a fixed table of the four quality modes with their
 * stored names, translation keys and encoder distances, the long-edge limits whose enum values are
 * their pixel counts, the byte saving of a result, the user text for each ConversionError kind,
 * and the sets of accepted file extensions. Texts are translated each time they are requested,
 * through localised. The extension sets are built once, on first use, and shared afterwards.
 */
#include "Vocabulary.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>

#include "Texts.h"

namespace JXLConverter {

namespace {

// One row per mode; raw is the stored value that qualityModeFromRaw matches exactly.
struct ModeRow {
  QualityMode mode;
  std::string_view raw;
  const char* title;
  const char* subtitle;
  double distance;
};

// Rows must stay in the enum's declaration order, because row indexes the table by the mode's
// numeric value.
constexpr std::array<ModeRow, 4> modeTable{{
    {QualityMode::lossless, "lossless", QT_TRANSLATE_NOOP("QualityMode", "Sem perdas"),
     QT_TRANSLATE_NOOP("QualityMode",
                       "Idêntica ao original, bit a bit. JPEGs reduzem ~20% e podem ser "
                       "reconstruídos exatamente."),
     0.0},
    {QualityMode::visual, "visual", QT_TRANSLATE_NOOP("QualityMode", "Visual"),
     QT_TRANSLATE_NOOP("QualityMode",
                       "Indistinguível a olho nu (distância 1.0). Redução típica de 50–60%."),
     1.0},
    {QualityMode::compact, "compact", QT_TRANSLATE_NOOP("QualityMode", "Compacto"),
     QT_TRANSLATE_NOOP("QualityMode", "Qualidade alta com redução máxima (distância 2.0)."), 2.0},
    {QualityMode::compatible, "compatible", QT_TRANSLATE_NOOP("QualityMode", "Compatível"),
     QT_TRANSLATE_NOOP("QualityMode",
                       "JPEG normal, abre em qualquer lado (Windows, Android, web). Qualidade ao "
                       "nível da concorrência."),
     0.8},
}};

const ModeRow& row(QualityMode mode) { return modeTable[static_cast<std::size_t>(mode)]; }

}  // namespace

std::optional<QualityMode> qualityModeFromRaw(std::string_view raw) {
  for (const ModeRow& r : modeTable) {
    if (r.raw == raw) return r.mode;
  }
  return std::nullopt;
}

std::string_view rawValue(QualityMode mode) { return row(mode).raw; }
std::string title(QualityMode mode) { return localised("QualityMode", row(mode).title); }
std::string subtitle(QualityMode mode) { return localised("QualityMode", row(mode).subtitle); }
double distance(QualityMode mode) { return row(mode).distance; }
// Only compatible writes JPEG, and that choice decides both the extension and the format name
// below.
bool producesJPEG(QualityMode mode) { return mode == QualityMode::compatible; }
std::string_view fileExtension(QualityMode mode) { return producesJPEG(mode) ? "jpg" : "jxl"; }
std::string_view formatName(QualityMode mode) { return producesJPEG(mode) ? "JPEG" : "JPEG XL"; }

// Raw values other than the four enum values give none: 1920 gives web, 0 gives original and 3000
// gives none.
std::optional<MaxSize> maxSizeFromRaw(std::int64_t raw) {
  for (MaxSize size : allMaxSizes) {
    if (rawValue(size) == raw) return size;
  }
  return std::nullopt;
}

int rawValue(MaxSize size) { return static_cast<int>(size); }

std::optional<int> pixels(MaxSize size) {
  // original has the value 0, which would read as a zero-pixel limit, so it maps to none instead.
  if (size == MaxSize::original) return std::nullopt;
  return rawValue(size);
}

std::string title(MaxSize size) {
  switch (size) {
    case MaxSize::original:
      return localised("MaxSize", QT_TRANSLATE_NOOP("MaxSize", "Tamanho original"));
    case MaxSize::uhd:
      return localised("MaxSize", QT_TRANSLATE_NOOP("MaxSize", "4K (3840 px)"));
    case MaxSize::large:
      return localised("MaxSize", QT_TRANSLATE_NOOP("MaxSize", "2560 px"));
    case MaxSize::web:
      return localised("MaxSize", QT_TRANSLATE_NOOP("MaxSize", "1920 px (web)"));
  }
  // Reached only for a value outside the declared sizes, which gets an empty title.
  return {};
}

double ConversionOutput::savedFraction() const {
  // Guards against division by zero. A result larger than its original gives a negative fraction:
  // 1000 to 1200 bytes gives -0.2, while 1000 to 400 gives 0.6.
  if (originalBytes <= 0) return 0;
  return 1.0 - static_cast<double>(newBytes) / static_cast<double>(originalBytes);
}

std::string ConversionError::errorDescription() const {
  switch (m_kind) {
    case Kind::encoderFailed:
      // encoderFailed shows the encoder's own text when it has one and a generic line otherwise;
      // every other kind ignores m_message.
      if (!m_message.empty()) return m_message;
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "Falha na conversão"));
    case Kind::encoderMissing:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "Codificador não encontrado"));
    case Kind::unreadable:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "Não foi possível ler a imagem"));
    case Kind::notSmaller:
      return localised(
          "ConversionError",
          QT_TRANSLATE_NOOP("ConversionError", "Já está otimizada — mantida a original"));
    case Kind::tooLarge:
      return localised(
          "ConversionError",
          QT_TRANSLATE_NOOP("ConversionError",
                            "Imagem demasiado grande para a memória deste computador"));
    case Kind::encoderCrashed:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "O codificador parou de repente"));
    case Kind::memoryExceeded:
      return localised(
          "ConversionError",
          QT_TRANSLATE_NOOP("ConversionError", "O codificador excedeu o limite de memória"));
    case Kind::photoChanged:
      return localised(
          "ConversionError",
          QT_TRANSLATE_NOOP("ConversionError", "A fotografia mudou durante a conversão"));
  }
  return {};
}

const std::set<std::string>& jpegExtensions() {
  static const std::set<std::string> set{"jpg", "jpeg", "jpe", "jfif"};
  return set;
}

const std::set<std::string>& directExtensions() {
  // Built once from jpegExtensions, so every JPEG extension is also a direct one.
  static const std::set<std::string> set = [] {
    std::set<std::string> s = jpegExtensions();
    s.insert({"png", "apng", "gif", "exr", "ppm", "pgm", "pnm", "pfm"});
    return s;
  }();
  return set;
}

const std::set<std::string>& decodeExtensions() {
  static const std::set<std::string> set{"heic", "heif", "hif", "tif", "tiff", "webp",
                                         "bmp",  "avif", "dng", "cr2", "cr3",  "nef",
                                         "arw",  "raf",  "orf", "rw2"};
  return set;
}

const std::set<std::string>& supportedExtensions() {
  // The union of the direct and decode extensions, built on the first call.
  static const std::set<std::string> set = [] {
    std::set<std::string> s = directExtensions();
    s.insert(decodeExtensions().begin(), decodeExtensions().end());
    return s;
  }();
  return set;
}

std::string lowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext.empty()) return {};
  // Drops the leading dot that path::extension keeps: "IMG.JPG" gives ".JPG", then "JPG", then
  // "jpg".
  ext.erase(0, 1);
  // Casting through unsigned char keeps std::tolower defined for bytes above 127, such as those in
  // UTF-8 names.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool isSupported(const std::filesystem::path& file) {
  const std::string ext = lowerExtension(file);
  return !ext.empty() && supportedExtensions().contains(ext);
}

}  // namespace JXLConverter
