// The backdrop's photos as the views draw them: each photo decoded once, upright and bounded,
// together with its blurred copy (see BlurredCopy), on the application's background threads.
// Whatever photo the window shows, the session's or the rotating one, comes through here, and
// the last few stay decoded: going back to a photo shown a moment ago decodes nothing. Used on
// the main thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "BackgroundWork.h"
#include "Image.h"

class BackdropDecoder final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BackdropDecoder)

 public:
  using Picture = std::shared_ptr<const JXLConverter::Bitmap>;
  // One photo: both pictures, or neither when it could not be decoded.
  struct Pictures {
    Picture photo;
    Picture blurred;
    explicit operator bool() const { return photo != nullptr; }
  };

  // The longer side of a decoded photo, at most: a rotating one, and the session's own, which
  // a camera's JPEG reaches by decoding at half its size.
  static constexpr int rotatingPixels = 2400;
  static constexpr int sessionPixels = 2000;
  // How many photos stay decoded: the one on show, the one it replaced and one more, so that
  // the session's photo and the rotating one can take turns without a decode.
  static constexpr int kept = 3;

  explicit BackdropDecoder(Platform::BackgroundWork& work, QObject* parent = nullptr);

  // Hands the pictures of the photo at `path`, at most `longestSide` pixels on its longer side,
  // to `done` on the main thread: at once when the photo was decoded lately at that size and its
  // file has not changed since, otherwise once it has been decoded; empty pictures when it cannot
  // be decoded. Nothing is handed over once `receiver` or this decoder is gone.
  void decode(const QString& path, int longestSide, QObject* receiver,
              std::function<void(const Pictures&)> done);

  // Decodes started and not yet handed back, and decodes started in all, for tests.
  int decodesInFlight() const { return m_inFlight; }
  int decodesStarted() const { return m_started; }

 private:
  // A file as it was when it was decoded: a photo replaced under the same name is decoded again.
  struct Version {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    int longestSide = 0;
    bool operator==(const Version&) const = default;
  };
  static Version versionOf(const QString& path, int longestSide);
  static Pictures decodeFile(const QString& path, int longestSide);
  void keep(const Version& version, const Pictures& pictures);

  Platform::BackgroundWork& m_work;
  std::deque<std::pair<Version, Pictures>> m_kept;  // the latest first
  int m_inFlight = 0;
  int m_started = 0;
};
