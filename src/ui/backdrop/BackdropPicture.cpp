/*
 * Picks the backdrop photo: the session's picture once its blurred copy has been made on a
 * one-thread pool, otherwise the rotating photo with the copy it already carries. Both sources'
 * change signals end in choose(), which swaps the photo, its copy and their QImage wrappers
 * together and numbers each new photo.
 */
#include "BackdropPicture.h"

#include "AppModel.h"
#include "BlurredCopy.h"
#include "ModelImages.h"
#include "ModelTypes.h"
#include "Wallpapers.h"

BackdropPicture::BackdropPicture(AppModel* session, Wallpapers* wallpapers,
                                 std::shared_ptr<BackdropImages::Store> store, QObject* parent)
    : QObject(parent), m_session(session), m_wallpapers(wallpapers), m_store(std::move(store)) {
  // One thread, so blurs run one after another and the destructor waits for at most one running
  // blur.
  m_blurs.setMaxThreadCount(1);
  connect(m_session, &AppModel::backdropImageChanged, this,
          &BackdropPicture::sessionPictureChanged);
  connect(m_wallpapers, &Wallpapers::imageChanged, this,
          &BackdropPicture::wallpaperPictureChanged);
  // Reads both sources as they stand; a session picture present at start is still blurred first,
  // so the rotating photo shows until its copy is ready.
  wallpaperPictureChanged();
  sessionPictureChanged();
}

BackdropPicture::~BackdropPicture() {
  m_blurs.clear();
  m_blurs.waitForDone();
}

BackdropPicture* BackdropPicture::create(QQmlEngine* engine, QJSEngine* js) {
  auto* provider = dynamic_cast<BackdropImages::Provider*>(
      engine->imageProvider(QLatin1String(BackdropImages::providerName)));
  return new BackdropPicture(AppModelForeign::create(engine, js),
                             WallpapersForeign::create(engine, js),
                             provider ? provider->store()
                                      : std::make_shared<BackdropImages::Store>());
}

void BackdropPicture::sessionPictureChanged() {
  const BackdropImages::Picture photo = m_session->backdropImage();
  // With no session picture, its copy is forgotten at once and choose() falls back to the rotating
  // photo; a blur still running will then find the session's image changed and drop its result.
  if (!photo) {
    m_sessionPhoto = nullptr;
    m_sessionBlurred = nullptr;
    choose();
    return;
  }
  if (photo == m_sessionPhoto) return;
  ++m_blursInFlight;
  m_blurs.start([this, photo] {
    BackdropImages::Picture blurred;
    // When no copy can be made, the picture is still shown, with a null copy.
    if (auto copy = BlurredCopy::make(*photo)) {
      blurred = std::make_shared<const JXLConverter::Bitmap>(std::move(*copy));
    }
    // The result comes back to the main thread as a queued call on this object, the only place the
    // members are touched.
    QMetaObject::invokeMethod(
        this,
        [this, photo, blurred] {
          --m_blursInFlight;
          // A picture that the session replaced or took away meanwhile is not shown.
          if (m_session->backdropImage() != photo) return;
          m_sessionPhoto = photo;
          m_sessionBlurred = blurred;
          choose();
        },
        Qt::QueuedConnection);
  });
}

void BackdropPicture::wallpaperPictureChanged() {
  m_wallpaperId = m_wallpapers->imageId();
  // The store keeps the rotating photo's copy under its number even while a session picture is
  // shown.
  m_store->setWallpaperCopy(m_wallpaperId, m_wallpapers->blurredImage());
  emit wallpaperChanged();
  choose();
}

void BackdropPicture::choose() {
  const bool session = m_sessionPhoto != nullptr;
  const BackdropImages::Picture photo = session ? m_sessionPhoto : m_wallpapers->image();
  // The same picture again: nothing changes and no signal is sent.
  if (photo == m_photo) return;
  m_photo = photo;
  m_blurred = session ? m_sessionBlurred : m_wallpapers->blurredImage();
  m_photoImage = ModelImages::wrap(m_photo);
  m_blurredImage = ModelImages::wrap(m_blurred);
  // Only a photo gets a new number; going to none keeps the counter, and pictureId() reads 0 while
  // there is no photo.
  if (photo) ++m_pictureId;
  emit pictureChanged();
}
