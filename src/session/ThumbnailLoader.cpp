#include "ThumbnailLoader.h"

#include "MemoryModel.h"
#include "Paths.h"

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

ThumbnailLoader::~ThumbnailLoader() {
  m_closing = true;
  m_work.waitForDone();
}

void ThumbnailLoader::loadThumbnail(const QUuid& id, const QString& path) {
  m_gate.wait([this, id, path] {
    // A preview whose turn comes while the loader closes is dropped, and so is the chain of
    // waiters behind it: the gate goes away with the loader.
    if (m_closing) return;
    m_work.start([this, id, path] {
      auto decoded = JXLConverter::decode(
          toFsPath(path),
          {.maxPixels = thumbnailPixels, .memoryLimit = JXLConverter::previewMemoryLimit()});
      m_gate.signal();
      if (!decoded) return;
      SharedBitmap thumbnail = std::make_shared<const JXLConverter::Bitmap>(std::move(*decoded));
      QMetaObject::invokeMethod(
          this, [this, id, thumbnail] { emit thumbnailReady(id, thumbnail); },
          Qt::QueuedConnection);
    });
  });
}
