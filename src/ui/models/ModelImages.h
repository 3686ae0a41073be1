// The pictures the session model already holds, for QML: "image://nimbra/thumbnail/<item id>"
// (the preview cropped to a square with rounded corners, at the Image's sourceSize) and
// "image://nimbra/compare/<comparison id>/<original|optimised>/<shrink>" (the comparison's
// decoded photos, whole or made `shrink` times smaller for a smaller area). The backdrop's
// pictures reach the views through the backdrop's own items and provider.
// The provider wraps the model's pixels without copying or decoding; it is asked on the main
// thread (Images that use it load synchronously), where the model lives.
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QUuid>

#include "AppModel.h"
#include "Image.h"
#include "WindowState.h"

namespace ModelImages {

// An image over the bitmap's own pixels, keeping the bitmap alive as long as the image lives.
QImage wrap(std::shared_ptr<const JXLConverter::Bitmap> bitmap);
// The bitmap made `factor` times smaller (a power of two up to 64), each pixel the average of the
// block it covers; the bitmap's own pixels, without a copy, when `factor` is 1 or less.
QImage shrunk(std::shared_ptr<const JXLConverter::Bitmap> bitmap, int factor);
// The address of a comparison's original or result, `shrink` times smaller.
QString compareSource(const QUuid& comparison, bool original, int shrink);
// The middle square of `image`, `side` pixels large, with corners rounded by `radius` of the
// side (0 … 0.5).
QImage roundedSquare(const QImage& image, int side, qreal radius);

class Provider final : public QQuickImageProvider {
 public:
  Provider(AppModel* model, WindowState* window)
      : QQuickImageProvider(QQuickImageProvider::Image), m_model(model), m_window(window) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  QPointer<AppModel> m_model;
  QPointer<WindowState> m_window;
};

}  // namespace ModelImages
