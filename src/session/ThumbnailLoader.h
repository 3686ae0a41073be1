// Small previews of the session's photos, decoded off the main thread and handed back to it.
#pragma once

#include <QObject>
#include <QUuid>
#include <atomic>
#include <memory>

#include "AsyncGate.h"
#include "BackgroundWork.h"
#include "Image.h"

using SharedBitmap = std::shared_ptr<const JXLConverter::Bitmap>;

class ThumbnailLoader final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ThumbnailLoader)

 public:
  static constexpr int thumbnailPixels = 120;
  static constexpr int thumbnailsAtOnce = 4;

  explicit ThumbnailLoader(QObject* parent = nullptr);
  // Drops the previews that have not started and waits for the running ones.
  ~ThumbnailLoader() override;

  // Starts the preview of one photo; `thumbnailReady` follows on this object's thread when it
  // could be made. At most `thumbnailsAtOnce` are decoded at a time, in the order asked. Each
  // preview may take JXLConverter::previewMemoryLimit(): a photo whose header says it would
  // need more gets none.
  void loadThumbnail(const QUuid& id, const QString& path);

  const AsyncGate& gate() const { return m_gate; }

 Q_SIGNALS:
  void thumbnailReady(const QUuid& id, const SharedBitmap& thumbnail);

 private:
  AsyncGate m_gate{thumbnailsAtOnce};
  Platform::BackgroundWork m_work{thumbnailsAtOnce};  // gone before the gate it signals
  std::atomic<bool> m_closing = false;
};
