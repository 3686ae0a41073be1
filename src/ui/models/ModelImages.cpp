/*
 * Turns the model's decoded bitmaps into QImages for the image provider. wrap shares the pixels,
 * shrunk averages them into a new image, and roundedSquare crops and clips previews. requestImage
 * splits the address into its kind, id, side and shrink, and only answers on the model's own
 * thread.
 */
#include "ModelImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <bit>

#include "CompareModel.h"

namespace ModelImages {

QImage wrap(std::shared_ptr<const JXLConverter::Bitmap> bitmap) {
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return {};
  // A heap copy of the shared pointer goes to QImage's cleanup function. It is deleted when the
  // image data is freed, which releases the bitmap.
  auto* owner = new std::shared_ptr<const JXLConverter::Bitmap>(std::move(bitmap));
  const JXLConverter::Bitmap& pixels = **owner;
  // The stride of width × 4 bytes expects tightly packed RGBA rows.
  return QImage(
      pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888,
      [](void* info) { delete static_cast<std::shared_ptr<const JXLConverter::Bitmap>*>(info); },
      owner);
}

QImage shrunk(std::shared_ptr<const JXLConverter::Bitmap> bitmap, int factor) {
  if (factor <= 1 || !bitmap) return wrap(std::move(bitmap));
  const JXLConverter::Bitmap& from = *bitmap;
  if (from.width <= 0 || from.height <= 0) return {};
  // The factor is capped at 64 and rounded down to a power of two. For example, 48 becomes 32,
  // with shift 5.
  factor = int(std::bit_floor(unsigned(std::min(factor, 64))));
  const int shift = std::countr_zero(unsigned(factor));
  // Rounded up, so partial blocks keep the edge. A width of 100 with factor 32 gives 4 columns,
  // and the last one covers 4 pixels.
  const int width = (from.width + factor - 1) >> shift;
  const int height = (from.height + factor - 1) >> shift;
  QImage image(width, height, QImage::Format_RGBA8888);
  // One output row at a time: the sums of its blocks over the input rows it covers.
  std::vector<std::uint32_t> sums(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const int firstRow = y << shift;
    // The last band of rows may be shorter than the factor.
    const int rows = std::min(factor, from.height - firstRow);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* in = from.rgba.data() + std::size_t(firstRow + r) * from.width * 4;
      for (int x = 0; x < from.width; ++x, in += 4) {
        std::uint32_t* sum = sums.data() + std::size_t(x >> shift) * 4;
        sum[0] += in[0];
        sum[1] += in[1];
        sum[2] += in[2];
        sum[3] += in[3];
      }
    }
    std::uint8_t* out = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const int columns = std::min(factor, from.width - (x << shift));
      // The sum is divided by the pixels actually summed, so edge blocks are not darkened. Adding
      // count / 2 rounds to the nearest value.
      const std::uint32_t count = std::uint32_t(columns * rows);
      for (int c = 0; c < 4; ++c)
        out[x * 4 + c] = std::uint8_t((sums[x * 4 + c] + count / 2) / count);
    }
  }
  return image;
}

QString compareSource(const QUuid& comparison, bool original, int shrink) {
  return QStringLiteral("image://nimbra/compare/%1/%2/%3")
      .arg(comparison.toString(QUuid::WithoutBraces),
           original ? QStringLiteral("original") : QStringLiteral("optimised"))
      .arg(std::max(1, shrink));
}

QImage roundedSquare(const QImage& image, int side, qreal radius) {
  if (image.isNull() || side <= 0) return {};
  const int shorter = std::min(image.width(), image.height());
  // A 300 × 200 image gives its middle 200 × 200, starting 50 pixels in.
  const QImage square =
      image.copy((image.width() - shorter) / 2, (image.height() - shorter) / 2, shorter, shorter)
          .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage rounded(side, side, QImage::Format_ARGB32_Premultiplied);
  // Starts transparent, so the corners outside the clip stay empty.
  rounded.fill(Qt::transparent);
  QPainter painter(&rounded);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  // Side 80 with radius 11/40 gives 22-pixel corners.
  frame.addRoundedRect(QRectF(0, 0, side, side), side * radius, side * radius);
  painter.setClipPath(frame);
  painter.drawImage(0, 0, square);
  return rounded;
}

QImage Provider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  QImage image;
  // The model is used on its own thread only; an asynchronous request gets nothing.
  if (m_model && QThread::currentThread() == m_model->thread()) {
    const QString kind = id.section('/', 0, 0);
    if (kind == QLatin1String("thumbnail")) {
      // The list's frames are 40 points with 11-point corners.
      const QImage preview = wrap(m_model->thumbnail(QUuid::fromString(id.section('/', 1, 1))));
      // 80 pixels when the Image asks for no width.
      const int side = requestedSize.width() > 0 ? requestedSize.width() : 80;
      image = roundedSquare(preview, side, 11.0 / 40.0);
    } else if (kind == QLatin1String("compare")) {
      // Only the comparison on show: an address of an earlier one gets nothing.
      const CompareModel* compare = m_window ? m_window->compare() : nullptr;
      if (compare && compare->id() == QUuid::fromString(id.section('/', 1, 1))) {
        const bool original = id.section('/', 2, 2) == QLatin1String("original");
        image = shrunk(original ? compare->original() : compare->optimised(),
                       id.section('/', 3, 3).toInt());
      }
    }
  }
  // The real size, which can be empty when nothing matched.
  if (size) *size = image.size();
  return image;
}

}  // namespace ModelImages
