// A 3 × 3 mesh gradient: nine control points, each with its colour, joined by smooth
// (bicubic) patches. It is drawn into a small image once per change and scaled up by the
// renderer: a gradient this smooth looks the same at an eighth of the resolution, and the
// software renderer, which runs no shaders, draws a scaled image cheaply.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

class MeshGradient : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // Nine points in unit coordinates (x to the right, y downwards), in rows from top to bottom
  // and left to right within a row; the regular grid until set.
  Q_PROPERTY(QVariantList points READ pointList WRITE setPointList NOTIFY pointsChanged)
  // The nine colours in the same order, opaque.
  Q_PROPERTY(QVariantList colors READ colorList WRITE setColorList NOTIFY colorsChanged)

 public:
  using Points = std::array<QPointF, 9>;
  using Colors = std::array<QColor, 9>;

  // Points of the drawing per pixel of the image that is scaled up.
  static constexpr int pointsPerPixel = 8;

  explicit MeshGradient(QQuickItem* parent = nullptr);

  // The regular grid: points at 0, 0.5 and 1 in both directions.
  static Points regularGrid();
  // The gradient drawn into an image of `size` pixels: colours interpolated in the device's
  // (sRGB-encoded) values, smoothly across the patches. Pixels the mesh does not cover stay
  // clear.
  static QImage render(const Points& points, const Colors& colors, QSize size);

  const Points& points() const { return m_points; }
  void setPoints(const Points& points);
  const Colors& colors() const { return m_colors; }
  void setColors(const Colors& colors);

  QVariantList pointList() const;
  void setPointList(const QVariantList& points);
  QVariantList colorList() const;
  void setColorList(const QVariantList& colors);

 Q_SIGNALS:
  void pointsChanged();
  void colorsChanged();

 protected:
  // The picture of `size` pixels that is scaled up over the item; the gradient itself unless
  // a subclass lays something over it.
  virtual QImage draw(QSize size) const { return render(m_points, m_colors, size); }
  // Asks for the picture to be drawn again before the next frame.
  void redraw();
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  Points m_points;
  Colors m_colors;
  bool m_dirty = true;
};
