// The small pictures of the photos the open panel lists: "image://chooserpreview/<path>" (the
// path in base64url), a square with rounded corners at the Image's sourceSize. Each is decoded
// through the engine's bounded decoder, off the main thread and below the conversions' priority;
// a picture whose row has scrolled away before its turn is never decoded.
#pragma once

#include <QQuickAsyncImageProvider>
#include <QString>

#include "BackgroundWork.h"

namespace ChooserPreviews {

constexpr auto providerName = "chooserpreview";

// The address of a photo's picture.
QString source(const QString& path);

class Provider final : public QQuickAsyncImageProvider {
 public:
  // The pictures are decoded by `work`, which outlives the provider's engine.
  explicit Provider(Platform::BackgroundWork& work) : m_work(work) {}
  QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

 private:
  Platform::BackgroundWork& m_work;
};

}  // namespace ChooserPreviews
