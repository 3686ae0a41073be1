// The geometry that backdrops and glass share: a picture drawn to cover an area, the darkening
// a backdrop lays over its photo, and the mask of the band along a window's trailing edge.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace Cover {

// How a backdrop darkens its photo, in points: black over the lower half, from clear at the
// middle to `bottom` at the bottom edge; and along the trailing edge a band of the blurred photo
// under black at `band`, solid over the last `solid` points and fading in over the `ramp`
// points before them.
struct Shading {
  qreal bottom = 0;
  qreal band = 0;
  qreal ramp = 0;
  qreal solid = 0;
  bool operator==(const Shading&) const = default;
};

// Where to draw a picture of `picture` size so that it covers `area`: scaled with its aspect
// ratio kept until it covers it, centred, the overflow lying outside.
inline QRectF rect(const QSizeF& picture, const QRectF& area) {
  if (picture.isEmpty()) return area;
  const qreal scale =
      std::max(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF size = picture * scale;
  return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                size.width(), size.height());
}

// Black whose opacity is the band's mask across an area `width` wide: nothing up to `ramp` +
// `solid` from the trailing edge, then a smoothstep ramp through eleven stops over `ramp`,
// then fully opaque over the last `solid`.
inline QLinearGradient bandMask(qreal width, qreal ramp, qreal solid) {
  const qreal end = width - solid;
  QLinearGradient mask(end - ramp, 0, end, 0);
  for (int i = 0; i <= 10; ++i) {
    const qreal x = i / 10.0;
    mask.setColorAt(x, QColor::fromRgbF(0, 0, 0, x * x * (3 - 2 * x)));
  }
  return mask;
}

// The opacity of bandMask() at `x`.
inline qreal bandMaskAt(qreal x, qreal width, qreal ramp, qreal solid) {
  if (ramp <= 0) return x >= width - solid ? 1 : 0;
  const qreal t = std::clamp((x - (width - solid - ramp)) / ramp, 0.0, 1.0) * 10;
  const auto stop = [](qreal i) { return (i / 10) * (i / 10) * (3 - 2 * (i / 10)); };
  const qreal i = std::min(std::floor(t), 9.0);
  return stop(i) + (stop(i + 1) - stop(i)) * (t - i);
}

}  // namespace Cover
