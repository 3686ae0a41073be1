/*
 * Tests the fixed vocabulary: the quality modes and their tables, the size limits, the saving a
 * ConversionOutput reports, the user-facing ConversionError texts, and the sets of accepted input
 * extensions. Titles, subtitles and errors are compared as exact Portuguese strings. Any wording
 * change to those must be made here too.
 */
#include <gtest/gtest.h>

#include "Result.h"
#include "Vocabulary.h"

using namespace JXLConverter;

// The lookup is case-sensitive: "Lossless" and the empty string both give nullopt.
TEST(AQualityMode, isFoundOnlyByItsExactRawValue) {
  EXPECT_EQ(qualityModeFromRaw("compatible"), QualityMode::compatible);
  EXPECT_EQ(qualityModeFromRaw("lossless"), QualityMode::lossless);
  EXPECT_EQ(qualityModeFromRaw("Lossless"), std::nullopt);
  EXPECT_EQ(qualityModeFromRaw("fast"), std::nullopt);
  EXPECT_EQ(qualityModeFromRaw(""), std::nullopt);
}

TEST(AQualityMode, describesEachModeAsTheTablesSay) {
  struct Row {
    QualityMode mode;
    const char* raw;
    const char* title;
    double distance;
    const char* ext;
    const char* format;
    bool jpeg;
  };
  // The rows must follow the order of allQualityModes, since row i is compared with
  // allQualityModes[i].
  const Row rows[] = {
      {QualityMode::lossless, "lossless", "Sem perdas", 0.0, "jxl", "JPEG XL", false},
      {QualityMode::visual, "visual", "Visual", 1.0, "jxl", "JPEG XL", false},
      {QualityMode::compact, "compact", "Compacto", 2.0, "jxl", "JPEG XL", false},
      {QualityMode::compatible, "compatible", "Compatível", 0.8, "jpg", "JPEG", true},
  };
  ASSERT_EQ(allQualityModes.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.raw);
    EXPECT_EQ(allQualityModes[i], row.mode);
    EXPECT_EQ(rawValue(row.mode), row.raw);
    EXPECT_EQ(title(row.mode), row.title);
    // Exact equality on doubles holds here because each distance is a fixed constant, not a
    // computed value.
    EXPECT_EQ(distance(row.mode), row.distance);
    EXPECT_EQ(fileExtension(row.mode), row.ext);
    EXPECT_EQ(formatName(row.mode), row.format);
    EXPECT_EQ(producesJPEG(row.mode), row.jpeg);
  }
  EXPECT_EQ(subtitle(QualityMode::visual),
            "Indistinguível a olho nu (distância 1.0). Redução típica de 50\u201360%.");
  EXPECT_EQ(subtitle(QualityMode::lossless),
            "Idêntica ao original, bit a bit. JPEGs reduzem ~20% e podem ser reconstruídos "
            "exatamente.");
  EXPECT_EQ(subtitle(QualityMode::compact), "Qualidade alta com redução máxima (distância 2.0).");
  EXPECT_EQ(subtitle(QualityMode::compatible),
            "JPEG normal, abre em qualquer lado (Windows, Android, web). Qualidade ao nível da "
            "concorrência.");
}

TEST(AMaxSize, hasFourLimitsAndNoOther) {
  // The raw value is a pixel limit, with 0 standing for the original size. 1080 is not one of the
  // four, so it gives nullopt.
  EXPECT_EQ(maxSizeFromRaw(1920), MaxSize::web);
  EXPECT_EQ(maxSizeFromRaw(0), MaxSize::original);
  EXPECT_EQ(maxSizeFromRaw(1080), std::nullopt);
  // The original size has no pixel limit, so pixels() gives nullopt rather than 0.
  EXPECT_EQ(pixels(MaxSize::original), std::nullopt);
  EXPECT_EQ(pixels(MaxSize::uhd), 3840);
  EXPECT_EQ(pixels(MaxSize::large), 2560);
  EXPECT_EQ(title(MaxSize::original), "Tamanho original");
  EXPECT_EQ(title(MaxSize::uhd), "4K (3840 px)");
  EXPECT_EQ(title(MaxSize::large), "2560 px");
  EXPECT_EQ(title(MaxSize::web), "1920 px (web)");
  EXPECT_EQ(allMaxSizes.front(), MaxSize::original);
  EXPECT_EQ(allMaxSizes.back(), MaxSize::web);
}

TEST(AConversionOutput, measuresItsSavingInFloatingPoint) {
  // The fields are name, original size and output size. The saving matches (original − output) /
  // original: 1,000,000 down to 400,000 gives 0.6. A zero-byte original gives 0.0, and an output
  // larger than its original gives a negative fraction.
  EXPECT_DOUBLE_EQ((ConversionOutput{"a.jxl", 1'000'000, 400'000}.savedFraction()), 0.6);
  EXPECT_EQ((ConversionOutput{"a.jxl", 0, 10}.savedFraction()), 0.0);
  EXPECT_LT((ConversionOutput{"a.jxl", 100, 150}.savedFraction()), 0.0);
  EXPECT_EQ((ConversionOutput{"a.jxl", 1, 2}), (ConversionOutput{"a.jxl", 1, 2}));
  EXPECT_NE((ConversionOutput{"a.jxl", 1, 2}), (ConversionOutput{"b.jxl", 1, 2}));
}

TEST(AConversionError, describesItselfToTheUser) {
  // An empty encoder message falls back to the generic text. A non-empty one is returned verbatim,
  // spaces included.
  EXPECT_EQ(ConversionError::encoderFailed("").errorDescription(), "Falha na conversão");
  EXPECT_EQ(ConversionError::encoderFailed("  odd line ").errorDescription(), "  odd line ");
  EXPECT_EQ(ConversionError::encoderMissing().errorDescription(), "Codificador não encontrado");
  EXPECT_EQ(ConversionError::unreadable().errorDescription(), "Não foi possível ler a imagem");
  EXPECT_EQ(ConversionError::notSmaller().errorDescription(),
            "Já está otimizada \u2014 mantida a original");
  EXPECT_EQ(ConversionError::tooLarge().errorDescription(),
            "Imagem demasiado grande para a memória deste computador");
  // Errors are told apart through these predicates on the wrapped Error, not by comparing
  // description strings.
  EXPECT_TRUE(isNotSmaller(Error(ConversionError::notSmaller())));
  EXPECT_TRUE(isCancellation(Error(Cancelled{})));
}

TEST(TheExtensionSets, holdTwentyEightKindsDecidedByNameAlone) {
  EXPECT_EQ(jpegExtensions().size(), 4u);
  EXPECT_EQ(directExtensions().size(), 12u);
  EXPECT_EQ(decodeExtensions().size(), 16u);
  EXPECT_EQ(supportedExtensions().size(), 28u);
  // Matching ignores case and looks only at the last extension of the name, even when the name is
  // a full path with spaces.
  for (const char* name : {"IMG.HEIC", "scan.Tif", "hdr.pfm", "a.b.jpeg", "x.RW2", "/p/q r.jfif"}) {
    EXPECT_TRUE(isSupported(name)) << name;
  }
  // A bare extension, a dot file, a trailing dot and a name with no extension are all rejected. So
  // is .jxl, which is an output format here, not an input.
  for (const char* name : {"notes.txt", "photo.jxl", "README", "jpg", ".jpg", "photo."}) {
    EXPECT_FALSE(isSupported(name)) << name;
  }
}
