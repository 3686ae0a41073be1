#include "CompareModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <future>

#include "MemoryModel.h"
#include "Paths.h"

namespace {

// Each of the two decodes may take half of what the comparison may hold.
CompareModel::Image decodeUpright(const std::filesystem::path& file) {
  std::optional<JXLConverter::Bitmap> bitmap = JXLConverter::decode(
      file, {.maxPixels = 0, .memoryLimit = JXLConverter::comparisonMemoryLimit() / 2});
  if (!bitmap) return nullptr;
  return std::make_shared<const JXLConverter::Bitmap>(std::move(*bitmap));
}

QSize sizeOf(const CompareModel::Image& image) {
  return image ? QSize(image->width, image->height) : QSize();
}

}  // namespace

CompareModel::CompareModel(QString originalURL, JXLConverter::ConversionOutput output,
                           QThreadPool& decoders, QObject* parent)
    : QObject(parent), m_originalURL(std::move(originalURL)), m_output(std::move(output)) {
  const std::filesystem::path originalFile = toFsPath(m_originalURL);
  const std::filesystem::path outputFile = m_output.output;
  // The task holds no pointer it could follow into a destroyed model: the QPointer is only
  // moved along and read back on the main thread.
  decoders.start([model = QPointer<CompareModel>(this), originalFile, outputFile]() mutable {
    // Both at once: the comparison shows when the slower of the two is ready.
    auto decodingOptimised =
        std::async(std::launch::async, [outputFile] { return decodeUpright(outputFile); });
    Image original = decodeUpright(originalFile);
    Image optimised = decodingOptimised.get();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model = std::move(model), original = std::move(original),
         optimised = std::move(optimised)]() mutable {
          if (model) model->finishLoading(std::move(original), std::move(optimised));
        },
        Qt::QueuedConnection);
  });
}

CompareModel::~CompareModel() = default;

QString CompareModel::outputPath() const { return fromFsPath(m_output.output); }

QSize CompareModel::originalSize() const { return sizeOf(m_original); }
QSize CompareModel::optimisedSize() const { return sizeOf(m_optimised); }

void CompareModel::finishLoading(Image original, Image optimised) {
  m_original = std::move(original);
  m_optimised = std::move(optimised);
  if (m_original) m_pixelSize = QSizeF(m_original->width, m_original->height);
  m_loadError = !m_original || !m_optimised;
  m_loading = false;
  emit loadFinished();
}

void CompareModel::setSplit(double split) {
  if (std::isnan(split)) return;
  const double clamped = std::clamp(split, 0.0, 1.0);
  if (clamped == m_split) return;
  m_split = clamped;
  emit splitChanged();
}

void CompareModel::setActualSize(bool actualSize) {
  if (actualSize == m_actualSize) return;
  m_actualSize = actualSize;
  emit actualSizeChanged();
}
