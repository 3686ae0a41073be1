// The rotating backdrop photo as the About window shows it, for Image items:
//   "image://backdrop/soft/<n>/<radius>"  the rotating photo number n (Wallpapers' imageId),
//   scaled to cover the Image's sourceSize, blurred with `radius` points, its edges soft, and
//   enlarged by a quarter about its centre: the picture as it is drawn, pixel for pixel.
// The provider serves from a store that the main thread fills as the photo changes, so it may
// be asked from any thread and never touches a model.
#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <memory>

#include "Image.h"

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

class Provider final : public QQuickImageProvider {
 public:
  Provider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
  const std::shared_ptr<Store>& store() const { return m_store; }

 private:
  std::shared_ptr<Store> m_store = std::make_shared<Store>();
};

}  // namespace BackdropImages
