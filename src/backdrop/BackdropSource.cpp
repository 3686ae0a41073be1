/*
 * Chooses the photo behind the window: the decoded session photo when there is one, else the
 * wallpaper model's. Each change of photo, or of which source shows it, emits pictureChanged, and
 * each new photo gets a new number.
 */
#include "BackdropSource.h"

#include "Wallpapers.h"

BackdropSource::BackdropSource(Wallpapers& wallpapers, QObject* parent)
    : QObject(parent), m_wallpapers(wallpapers) {
  connect(&wallpapers, &Wallpapers::imageChanged, this, &BackdropSource::choose);
  // Takes up the rotating photo already on show before any imageChanged arrives.
  choose();
}

void BackdropSource::setSessionPhoto(const QString& path) {
  // Numbered even for an empty path, so that a decode still in flight for the previous photo is
  // dropped.
  const int request = m_sessionRequests.next();
  if (path.isEmpty()) {
    m_session = {};
    choose();
    return;
  }
  m_wallpapers.decoder().decode(path, BackdropDecoder::sessionPixels, this,
                                [this, request](const BackdropDecoder::Pictures& pictures) {
                                  if (!pictures || !m_sessionRequests.isCurrent(request)) return;
                                  m_session = pictures;
                                  choose();
                                });
}

void BackdropSource::choose() {
  const bool session = bool(m_session);
  const BackdropDecoder::Pictures shown =
      session ? m_session
              : BackdropDecoder::Pictures{m_wallpapers.image(), m_wallpapers.blurredImage()};
  // The session may name the very photo the rotation shows: the picture stays, its credit goes.
  if (shown.photo == m_shown.photo && session == m_showsSession) return;
  // Only a different, non-null photo takes a new number; clearing the photo keeps it, though
  // pictureId() reads 0 meanwhile.
  if (shown.photo != m_shown.photo && shown.photo) ++m_pictureId;
  m_shown = shown;
  m_showsSession = session;
  emit pictureChanged();
}
