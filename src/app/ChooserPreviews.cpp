/*
 * Serves the chooser's thumbnails. source encodes a path into an image address, and the provider
 * decodes the id back into the path, queues a bounded decode on the shared background work, crops
 * the result to a rounded square and hands it to its response. Cancellation is a shared atomic
 * flag. The queued job checks it before decoding, so a cancelled request skips the decode but
 * still finishes, with an empty image.
 */
#include "ChooserPreviews.h"

#include <QRunnable>
#include <atomic>
#include <memory>

#include "Image.h"
#include "MemoryModel.h"
#include "ModelImages.h"
#include "Paths.h"

namespace ChooserPreviews {

namespace {

class Response final : public QQuickImageResponse {
 public:
  QQuickTextureFactory* textureFactory() const override {
    return QQuickTextureFactory::textureFactoryForImage(m_image);
  }
  void cancel() override { *m_cancelled = true; }

  void done(QImage image) {
    m_image = std::move(image);
    emit finished();
  }
  std::shared_ptr<std::atomic<bool>> cancelled() const { return m_cancelled; }

 private:
  QImage m_image;
  // The flag is shared, so the queued job can still read it even if the response itself is gone.
  std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

QString source(const QString& path) {
  // Base64url without padding keeps slashes and other path characters out of the address, so the
  // provider receives the whole path as a single id.
  return QStringLiteral("image://%1/%2")
      .arg(QLatin1String(providerName),
           QString::fromLatin1(path.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                      QByteArray::OmitTrailingEquals)));
}

QQuickImageResponse* Provider::requestImageResponse(const QString& id, const QSize& requestedSize) {
  auto* response = new Response;
  const QString path = QString::fromUtf8(QByteArray::fromBase64(
      id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  // When no width is requested, the picture is 64 pixels square.
  const int side = requestedSize.width() > 0 ? requestedSize.width() : 64;
  // The engine keeps a response, cancelled or not, until it has finished; the picture goes back
  // to it on its own thread.
  m_work.start([target = response, cancelled = response->cancelled(), path, side] {
    QImage image;
    // The flag is read only once, before decoding; a cancel that arrives later does not stop a
    // decode already under way.
    if (!*cancelled) {
      // The long side at twice the square's, so that the middle square is filled.
      auto decoded = JXLConverter::decode(
          toFsPath(path),
          {.maxPixels = 2 * side, .memoryLimit = JXLConverter::previewMemoryLimit()});
      if (decoded) {
        image = ModelImages::roundedSquare(
            ModelImages::wrap(std::make_shared<const JXLConverter::Bitmap>(std::move(*decoded))),
            side, 0.22);
      }
    }
    // finished is emitted in every case, with a null image when the request was cancelled or the
    // decode failed.
    QMetaObject::invokeMethod(
        target, [target, image = std::move(image)]() mutable { target->done(std::move(image)); },
        Qt::QueuedConnection);
  });
  return response;
}

}  // namespace ChooserPreviews
