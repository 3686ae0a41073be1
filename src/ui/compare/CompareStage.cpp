/*
 * Stateless helpers for the comparison window: header texts, the size of the image area, the
 * divider's place and the picture's address.
 */
#include "CompareStage.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "CompareModel.h"
#include "ModelImages.h"
#include "SizeText.h"

QString CompareStage::fileName(const QString& path) { return QFileInfo(path).fileName(); }

QString CompareStage::sizeText(qint64 bytes) { return fileSizeString(bytes); }

QString CompareStage::resultText(qint64 originalBytes, qint64 newBytes) {
  const double saved = JXLConverter::ConversionOutput{{}, originalBytes, newBytes}.savedFraction();
  return fileSizeString(newBytes) + QStringLiteral("  ") + savedPercentText(saved);
}

QSizeF CompareStage::fitted(QSizeF pixelSize, QSizeF space) {
  const QSizeF room(std::max(0.0, space.width() - 2 * fitPadding),
                    std::max(0.0, space.height() - 2 * fitPadding));
  // Padding wider than the space leaves no room and gives 0 × 0; a 20-point-wide space, less 2 ×
  // 16, is already empty.
  if (pixelSize.isEmpty() || room.isEmpty()) return {0, 0};
  return pixelSize.scaled(room, Qt::KeepAspectRatio);
}

QSizeF CompareStage::actual(QSizeF pixelSize, qreal devicePixelRatio) {
  // A ratio of 0 or less counts as 1, so nothing is divided by zero.
  return pixelSize / (devicePixelRatio > 0 ? devicePixelRatio : 1);
}

double CompareStage::splitAt(qreal x, qreal width) {
  const double split = width <= 1 ? x : x / width;
  // A NaN position gives 0; anything else is clamped into 0 … 1.
  return std::isnan(split) ? 0 : std::clamp(split, 0.0, 1.0);
}

int CompareStage::shrinkFor(QSizeF pixelSize, QSizeF shown) {
  if (pixelSize.isEmpty() || shown.isEmpty()) return 1;
  int shrink = 1;
  // Example: 4000 × 3000 shown at 900 × 700 goes 1 → 2 (2000, 1500 fit) → 4 (1000, 750 fit), then
  // 500 < 900 stops at 4.
  while (pixelSize.width() / (shrink * 2) >= shown.width() &&
         pixelSize.height() / (shrink * 2) >= shown.height() && shrink < 64)
    shrink *= 2;
  return shrink;
}

QString CompareStage::pictureSource(QObject* compare, const QString& which, int shrink) {
  const auto* model = qobject_cast<CompareModel*>(compare);
  // Anything but a CompareModel gives an empty address; any `which` but "original" asks for the
  // optimised picture.
  if (!model) return {};
  return ModelImages::compareSource(model->id(), which == QLatin1String("original"), shrink);
}
