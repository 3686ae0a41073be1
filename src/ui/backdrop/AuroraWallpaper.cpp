/*
 * Animates the backdrop by giving MeshGradient nine fixed colours and nine control points worked
 * out from the wall clock: corners stay put, edge midpoints slide along their edge, and the centre
 * moves in both directions. A precise timer refreshes the points every frameInterval, but only
 * while runWhileShown finds the item, its opacity and its window showing; it checks again on each
 * visibility, opacity or window change. draw() takes the gradient's picture and darkens it with
 * the look's shading, so a change of shading needs only a redraw.
 */
#include "AuroraWallpaper.h"

#include <QDateTime>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 1 January 2001 00:00 UTC in seconds since 1970.
constexpr double referenceDate = 978307200.0;

// offset + amplitude · sin(rate · t + phase), with the sine in double precision.
float drift(double t, float offset, float amplitude, double rate, double phase = 0) {
  // rate · t + phase stays in double, where a clock counted in seconds keeps its fraction; only
  // the small result is narrowed to float.
  return offset + amplitude * float(std::sin(rate * t + phase));
}

}  // namespace

AuroraWallpaper::AuroraWallpaper(QQuickItem* parent) : MeshGradient(parent) {
  setColors(colors());
  // The points are set before the timer ever runs, so the first drawing already shows the present
  // moment.
  setPoints(points(now()));
  m_clock.setTimerType(Qt::PreciseTimer);
  m_clock.setInterval(frameInterval);
  connect(&m_clock, &QTimer::timeout, this, [this] { setPoints(points(now())); });
  connect(this, &QQuickItem::visibleChanged, this, &AuroraWallpaper::runWhileShown);
  connect(this, &QQuickItem::opacityChanged, this, &AuroraWallpaper::runWhileShown);
}

void AuroraWallpaper::setLook(BackdropLook* look) {
  if (look == m_look) return;
  // Every connection from the old look goes, so its shading no longer reaches this item.
  if (m_look) disconnect(m_look, nullptr, this, nullptr);
  m_look = look;
  if (look) connect(look, &BackdropLook::shadingChanged, this, &AuroraWallpaper::redraw);
  // Redrawn also when the look is set to none, which takes the darkening away.
  redraw();
  emit lookChanged();
}

AuroraWallpaper::Points AuroraWallpaper::points(double t) {
  return {{
      {0, 0},
      {drift(t, 0.5f, 0.10f, 0.11), 0},
      {1, 0},
      {0, drift(t, 0.5f, 0.12f, 0.09, 1)},
      {drift(t, 0.52f, 0.16f, 0.13, 2), drift(t, 0.48f, 0.14f, 0.10, 3)},
      {1, drift(t, 0.5f, 0.12f, 0.08, 4)},
      {0, 1},
      {drift(t, 0.5f, 0.12f, 0.07, 5), 1},
      {1, 1},
  }};
}

AuroraWallpaper::Colors AuroraWallpaper::colors() {
  return {{
      QColor::fromRgbF(0.03f, 0.05f, 0.18f),
      QColor::fromRgbF(0.08f, 0.16f, 0.50f),
      QColor::fromRgbF(0.26f, 0.10f, 0.46f),
      QColor::fromRgbF(0.02f, 0.30f, 0.52f),
      QColor::fromRgbF(0.22f, 0.42f, 0.95f),
      QColor::fromRgbF(0.80f, 0.32f, 0.58f),
      QColor::fromRgbF(0.02f, 0.08f, 0.22f),
      QColor::fromRgbF(0.93f, 0.52f, 0.36f),
      QColor::fromRgbF(0.18f, 0.08f, 0.32f),
  }};
}

double AuroraWallpaper::now() {
  return QDateTime::currentMSecsSinceEpoch() / 1000.0 - referenceDate;
}

QImage AuroraWallpaper::draw(QSize size) const {
  QImage picture = MeshGradient::draw(size);
  darken(picture, QSizeF(width(), height()), shading());
  return picture;
}

void AuroraWallpaper::darken(QImage& picture, QSizeF area, const Cover::Shading& shading) {
  if (picture.isNull() || area.isEmpty()) return;
  // An all-default Shading, as given when there is no look, leaves the picture untouched.
  if (shading == Cover::Shading{}) return;
  // In premultiplied form, multiplying the colour channels by one factor darkens a pixel without
  // touching its alpha.
  picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Pixel centres to points, as the picture is scaled over the area.
  const qreal kx = area.width() / picture.width(), ky = area.height() / picture.height();
  // The band's mask depends on x alone, so it is worked out once per column and reused for every
  // row.
  std::vector<qreal> band(picture.width());
  for (int x = 0; x < picture.width(); ++x) {
    band[x] = Cover::bandMaskAt((x + 0.5) * kx, area.width(), shading.ramp, shading.solid);
  }
  for (int y = 0; y < picture.height(); ++y) {
    // depth is 0 over the upper half and rises to 1 at the bottom edge. In an area 100 points
    // tall, a row centred at 75 points gets (75 − 50) / 50 = 0.5, so with shading.bottom 0.6 it
    // keeps 1 − 0.3 = 0.7 of its brightness.
    const qreal depth =
        std::clamp(((y + 0.5) * ky - area.height() / 2) / (area.height() / 2), 0.0, 1.0);
    const qreal lower = 1 - shading.bottom * depth;
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      // Where the band lies, its black replaces the lower half's.
      const qreal keep = (1 - band[x]) * lower + band[x] * (1 - shading.band);
      const QRgb pixel = line[x];
      // Each colour channel is rounded to the nearest value; alpha stays as it was.
      line[x] = qRgba(int(qRed(pixel) * keep + 0.5), int(qGreen(pixel) * keep + 0.5),
                      int(qBlue(pixel) * keep + 0.5), qAlpha(pixel));
    }
  }
}

void AuroraWallpaper::itemChange(ItemChange change, const ItemChangeData& value) {
  MeshGradient::itemChange(change, value);
  if (change != ItemSceneChange) return;
  // The link to the former window goes first, so a window the item has left no longer starts or
  // stops its clock.
  disconnect(m_windowVisibility);
  if (value.window) {
    m_windowVisibility =
        connect(value.window, &QWindow::visibilityChanged, this, &AuroraWallpaper::runWhileShown);
  }
  runWhileShown();
}

void AuroraWallpaper::runWhileShown() {
  const QQuickWindow* shownIn = window();
  const bool shown = isVisible() && opacity() > 0 && shownIn && shownIn->isVisible() &&
                     shownIn->visibility() != QWindow::Minimized;
  // Nothing happens while the clock is already in the right state, so animatingChanged is emitted
  // only on a real start or stop.
  if (shown == m_clock.isActive()) return;
  if (shown) {
    // After a pause the points jump to the present at once, rather than one interval later.
    setPoints(points(now()));
    m_clock.start();
  } else {
    m_clock.stop();
  }
  emit animatingChanged();
}
