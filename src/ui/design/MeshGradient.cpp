/*
 * Draws a 3 × 3 mesh gradient on the CPU and hands it to the scene graph as a texture. render()
 * turns the nine points into pixel positions with their colours and lets Surface interpolate a
 * smooth patchwork between them. It samples that surface on a 33 × 33 grid and fills each cell as
 * two colour-interpolated triangles. Setters and size changes only mark the picture dirty;
 * updatePaintNode() redraws through the virtual draw() at an eighth of the item's size and
 * stretches the texture over the item.
 */
#include "MeshGradient.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>

namespace {

// What the mesh carries at each point: its place in pixels and its colour.
struct Sample {
  float x, y, r, g, b;
};
constexpr int channels = 5;

// Index 0 to 4 picks x, y, r, g, b in declaration order, so position and colour go through the
// same interpolation loops.
float& channel(Sample& sample, int index) { return (&sample.x)[index]; }
float channel(const Sample& sample, int index) { return (&sample.x)[index]; }

// Subdivisions of the whole mesh in each direction before it is filled as triangles; a few
// pixels per triangle at the image sizes used.
constexpr int subdivisions = 32;

// The cubic Hermite basis on [0, 1].
struct Hermite {
  float value0, slope0, value1, slope1;
  // Example: t = 0.5 gives values 0.5 and 0.5 and slopes 0.125 and −0.125.
  explicit Hermite(float t) {
    const float t2 = t * t, t3 = t2 * t;
    value0 = 2 * t3 - 3 * t2 + 1;
    slope0 = t3 - 2 * t2 + t;
    value1 = -2 * t3 + 3 * t2;
    slope1 = t3 - t2;
  }
};

// A smooth surface through the 3 × 3 grid of samples: bicubic Hermite patches whose slopes at
// each control point come from its neighbours (one-sided at the border), with no twist.
class Surface {
 public:
  explicit Surface(const std::array<Sample, 9>& grid) : m_grid(grid) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        for (int c = 0; c < channels; ++c) {
          // Slopes in u run along a row, slopes in v down a column.
          channel(m_slopeU[index(row, column)], c) = slope(
              [&](int k) { return channel(m_grid[index(row, k)], c); }, column);
          channel(m_slopeV[index(row, column)], c) = slope(
              [&](int k) { return channel(m_grid[index(k, column)], c); }, row);
        }
      }
    }
  }

  // The surface at (u, v) in [0, 1]².
  Sample at(float u, float v) const {
    // Each direction splits into two patches; u = 1 stays in the second patch at local t = 1
    // instead of indexing a third, and u = 0.75 gives column 1 with t = 0.5.
    const int column = std::min(int(u * 2), 1);
    const int row = std::min(int(v * 2), 1);
    const Hermite hu(u * 2 - column);
    const Hermite hv(v * 2 - row);
    const float valueU[2] = {hu.value0, hu.value1}, slopeU[2] = {hu.slope0, hu.slope1};
    const float valueV[2] = {hv.value0, hv.value1}, slopeV[2] = {hv.slope0, hv.slope1};
    Sample result{};
    for (int a = 0; a < 2; ++a) {
      for (int b = 0; b < 2; ++b) {
        const int i = index(row + a, column + b);
        for (int c = 0; c < channels; ++c) {
          // Slopes are per unit coordinate; a patch spans half of it.
          channel(result, c) += valueV[a] * valueU[b] * channel(m_grid[i], c) +
                                valueV[a] * slopeU[b] * 0.5f * channel(m_slopeU[i], c) +
                                slopeV[a] * valueU[b] * 0.5f * channel(m_slopeV[i], c);
        }
      }
    }
    return result;
  }

 private:
  static int index(int row, int column) { return row * 3 + column; }
  template <typename Value>
  static float slope(Value value, int k) {
    // Neighbours are half a unit apart, so the border difference is doubled and the central one,
    // across a full unit, is not; x at 0, 50 and 100 gives slope 100 at all three.
    if (k == 0) return (value(1) - value(0)) * 2;
    if (k == 2) return (value(2) - value(1)) * 2;
    return value(2) - value(0);
  }

  std::array<Sample, 9> m_grid;
  std::array<Sample, 9> m_slopeU{};
  std::array<Sample, 9> m_slopeV{};
};

std::uint8_t byte(float value) {
  // Rounds to the nearest byte: 0.5 becomes 128.
  return std::uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Fills the triangle into `image`, interpolating the colours of its corners; a pixel belongs
// to it when its centre lies inside or on an edge.
void fill(QImage& image, const Sample& p0, const Sample& p1, const Sample& p2) {
  // This is twice the signed area; dividing the weights by it cancels the winding, so triangles of
  // either orientation fill.
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (std::abs(area) < 1e-6f) return;
  // The box is widened by half a pixel to catch centres lying on an edge, and clamped to the
  // image.
  const int left = std::max(0, int(std::floor(std::min({p0.x, p1.x, p2.x}) - 0.5f)));
  const int right = std::min(image.width() - 1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  const int top = std::max(0, int(std::floor(std::min({p0.y, p1.y, p2.y}) - 0.5f)));
  const int bottom = std::min(image.height() - 1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  // Slightly below zero, so centres on the diagonal shared by two triangles are not lost to
  // rounding.
  constexpr float tolerance = -1e-4f;
  for (int y = top; y <= bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const float cy = y + 0.5f;
    for (int x = left; x <= right; ++x) {
      const float cx = x + 0.5f;
      const float w0 = ((p1.x - cx) * (p2.y - cy) - (p2.x - cx) * (p1.y - cy)) / area;
      const float w1 = ((p2.x - cx) * (p0.y - cy) - (p0.x - cx) * (p2.y - cy)) / area;
      const float w2 = 1 - w0 - w1;
      if (w0 < tolerance || w1 < tolerance || w2 < tolerance) continue;
      // Writes opaque pixels, replacing whatever an overlapping triangle put there.
      line[x] = qRgb(byte(w0 * p0.r + w1 * p1.r + w2 * p2.r), byte(w0 * p0.g + w1 * p1.g + w2 * p2.g),
                     byte(w0 * p0.b + w1 * p1.b + w2 * p2.b));
    }
  }
}

}  // namespace

MeshGradient::MeshGradient(QQuickItem* parent) : QQuickItem(parent), m_points(regularGrid()) {
  setFlag(ItemHasContents);
  // Until colours are set, the whole mesh is black.
  m_colors.fill(Qt::black);
}

MeshGradient::Points MeshGradient::regularGrid() {
  Points grid;
  for (int i = 0; i < 9; ++i) grid[i] = QPointF((i % 3) * 0.5, (i / 3) * 0.5);
  return grid;
}

QImage MeshGradient::render(const Points& points, const Colors& colors, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // An empty or invalid size gives a null image.
  if (image.isNull()) return image;
  image.fill(Qt::transparent);

  std::array<Sample, 9> grid;
  for (int i = 0; i < 9; ++i) {
    grid[i] = {float(points[i].x() * size.width()), float(points[i].y() * size.height()),
               float(colors[i].redF()), float(colors[i].greenF()), float(colors[i].blueF())};
  }
  const Surface surface(grid);
  std::array<std::array<Sample, subdivisions + 1>, subdivisions + 1> mesh;
  // 33 × 33 samples at column/32 and row/32; each cell then becomes two triangles split along its
  // top-left to bottom-right diagonal.
  for (int row = 0; row <= subdivisions; ++row) {
    for (int column = 0; column <= subdivisions; ++column) {
      mesh[row][column] = surface.at(float(column) / subdivisions, float(row) / subdivisions);
    }
  }
  for (int row = 0; row < subdivisions; ++row) {
    for (int column = 0; column < subdivisions; ++column) {
      fill(image, mesh[row][column], mesh[row][column + 1], mesh[row + 1][column + 1]);
      fill(image, mesh[row][column], mesh[row + 1][column + 1], mesh[row + 1][column]);
    }
  }
  return image;
}

void MeshGradient::redraw() {
  m_dirty = true;
  update();
}

void MeshGradient::setPoints(const Points& points) {
  if (points == m_points) return;
  m_points = points;
  redraw();
  emit pointsChanged();
}

void MeshGradient::setColors(const Colors& colors) {
  if (colors == m_colors) return;
  m_colors = colors;
  redraw();
  emit colorsChanged();
}

QVariantList MeshGradient::pointList() const {
  QVariantList list;
  for (const QPointF& point : m_points) list.append(point);
  return list;
}

void MeshGradient::setPointList(const QVariantList& list) {
  // A list of any other length is ignored.
  if (list.size() != 9) return;
  Points points;
  for (int i = 0; i < 9; ++i) points[i] = list[i].toPointF();
  setPoints(points);
}

QVariantList MeshGradient::colorList() const {
  QVariantList list;
  for (const QColor& color : m_colors) list.append(color);
  return list;
}

void MeshGradient::setColorList(const QVariantList& list) {
  // Same rule as setPointList(): exactly nine entries, or nothing changes.
  if (list.size() != 9) return;
  Colors colors;
  for (int i = 0; i < 9; ++i) colors[i] = list[i].value<QColor>();
  setColors(colors);
}

void MeshGradient::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // Only a new size changes the image's pixel count; a move needs no redraw.
  if (newGeometry.size() != oldGeometry.size()) redraw();
}

QSGNode* MeshGradient::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<QSGImageNode*>(old);
  // A zero-size item drops its node, and a later non-empty size starts with a new one.
  if (width() <= 0 || height() <= 0) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    // A fresh node has no texture yet, so one is made whatever the flag said.
    m_dirty = true;
  }
  if (m_dirty) {
    // Example: 400 points wide gives ceil(400 / 8) + 1 = 51 pixels; 4 wide gives max(2, 1) + 1 =
    // 3.
    const QSize size(std::max(2, int(std::ceil(width() / pointsPerPixel))) + 1,
                     std::max(2, int(std::ceil(height() / pointsPerPixel))) + 1);
    node->setTexture(window()->createTextureFromImage(draw(size)));
    m_dirty = false;
  }
  node->setRect(boundingRect());
  return node;
}
