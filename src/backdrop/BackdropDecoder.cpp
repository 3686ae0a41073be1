#include "BackdropDecoder.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>

#include "BlurredCopy.h"
#include "MemoryModel.h"
#include "Paths.h"

BackdropDecoder::BackdropDecoder(Platform::BackgroundWork& work, QObject* parent)
    : QObject(parent), m_work(work) {}

BackdropDecoder::Version BackdropDecoder::versionOf(const QString& path, int longestSide) {
  const QFileInfo file(path);
  return {path, file.fileTime(QFileDevice::FileModificationTime), file.exists() ? file.size() : -1,
          longestSide};
}

BackdropDecoder::Pictures BackdropDecoder::decodeFile(const QString& path, int longestSide) {
  // Any photo may come here, the user's own too: its header decides whether it fits the
  // memory a preview may take before anything is decoded.
  auto decoded = JXLConverter::decode(
      toFsPath(path),
      {.maxPixels = longestSide, .memoryLimit = JXLConverter::previewMemoryLimit()});
  if (!decoded) return {};
  auto blurred = BlurredCopy::make(*decoded);
  if (!blurred) return {};
  return {std::make_shared<const JXLConverter::Bitmap>(std::move(*decoded)),
          std::make_shared<const JXLConverter::Bitmap>(std::move(*blurred))};
}

void BackdropDecoder::decode(const QString& path, int longestSide, QObject* receiver,
                             std::function<void(const Pictures&)> done) {
  const Version version = versionOf(path, longestSide);
  const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                  [&](const auto& entry) { return entry.first == version; });
  if (found != m_kept.end()) {
    const Pictures pictures = found->second;
    m_kept.erase(found);
    m_kept.emplace_front(version, pictures);
    done(pictures);
    return;
  }
  ++m_inFlight;
  ++m_started;
  m_work.start(
      this, [path, longestSide] { return decodeFile(path, longestSide); },
      [this, version, receiver = QPointer(receiver),
       done = std::move(done)](const Pictures& pictures) {
        --m_inFlight;
        if (pictures) keep(version, pictures);
        if (receiver) done(pictures);
      });
}

void BackdropDecoder::keep(const Version& version, const Pictures& pictures) {
  // Two requests for a photo not yet decoded each decode it, and the latest answer is kept; an
  // earlier version of a file replaced since is of no more use.
  std::erase_if(m_kept, [&](const auto& entry) { return entry.first.path == version.path; });
  m_kept.emplace_front(version, pictures);
  while (m_kept.size() > std::size_t(kept)) m_kept.pop_back();
}
