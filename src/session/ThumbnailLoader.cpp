#include "ThumbnailLoader.h"

#include <sys/resource.h>
#include <unistd.h>

#include "MemoryModel.h"
#include "Paths.h"

namespace {

// Previews are background work: their threads yield to the conversions, which the user waits
// for. Linux keeps a scheduling priority per thread; the decoder's own helper threads started
// from here inherit it.
void yieldToConversions() {
  thread_local bool lowered = false;
  if (lowered) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  lowered = true;
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
  m_pool.setMaxThreadCount(thumbnailsAtOnce);
}

ThumbnailLoader::~ThumbnailLoader() {
  m_closing = true;
  m_pool.clear();
  m_pool.waitForDone();
}

void ThumbnailLoader::loadThumbnail(const QUuid& id, const QString& path) {
  m_gate.wait([this, id, path] {
    // A preview whose turn comes while the loader closes is dropped, and so is the chain of
    // waiters behind it: the gate goes away with the loader.
    if (m_closing) return;
    m_pool.start([this, id, path] {
      yieldToConversions();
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
