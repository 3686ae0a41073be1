// The rotating backdrop photo as the About window shows it, for Image items:
//   "image://backdrop/soft/<n>/<radius>"  the rotating photo number n (Wallpapers' imageId),
//   scaled to cover the Image's sourceSize, blurred with `radius` points, its edges soft, and
//   enlarged by a quarter about its centre: the picture as it is drawn, pixel for pixel.
// The provider serves from a store that it fills on the main thread as the photo changes, so it
// may be asked from any thread and never touches a model there.
#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <memory>

#include "Image.h"

class Wallpapers;

namespace BackdropImages {

using Picture = std::shared_ptr<const JXLConverter::Bitmap>;

// The name the provider is registered under.
inline constexpr auto providerName = "backdrop";
// How much the soft photo is enlarged about its centre.
inline constexpr double softEnlargement = 1.25;

class Store {
 public:
  // The rotating photo's blurred copy, as Wallpapers numbers its photos.
  void setWallpaperCopy(int id, Picture blurred);
  Picture wallpaperCopy(int id) const;

 private:
  mutable QMutex m_mutex;
  int m_wallpaperId = 0;
  Picture m_wallpaperCopy;
};

// The soft photo of `pixels` made from a blurred copy (see BlurredCopy); null when it cannot
// be made.
QImage softPhoto(const JXLConverter::Bitmap& copy, double radius, QSize pixels);

// Serves the rotating photo of `wallpapers`, which must outlive it (none: serves nothing).
class Provider final : public QQuickImageProvider {
 public:
  explicit Provider(Wallpapers* wallpapers);
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  Store m_store;
};

}  // namespace BackdropImages
