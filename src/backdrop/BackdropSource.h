// The photo behind the main window: the session's own photo once it has been decoded,
// otherwise the rotating photo (Wallpapers), each with its blurred copy. The session only names
// its photo; it is decoded where every photo of the backdrop is (BackdropDecoder). Used on the
// main thread only.
#pragma once

#include <QObject>
#include <QString>

#include "BackdropDecoder.h"
#include "BackgroundWork.h"

class Wallpapers;

class BackdropSource final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BackdropSource)

  Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
  // Numbers each photo shown, so that a view can tell a new photo from the old one; 0 while
  // there is none.
  Q_PROPERTY(int pictureId READ pictureId NOTIFY pictureChanged)
  // Whether the photo on show is the session's own (the rotating photo's credit is not shown
  // meanwhile).
  Q_PROPERTY(bool showsSessionPhoto READ showsSessionPhoto NOTIFY pictureChanged)

 public:
  using Picture = BackdropDecoder::Picture;

  explicit BackdropSource(Wallpapers& wallpapers, QObject* parent = nullptr);

  // The photo the session names for the backdrop; empty for none. It is shown once decoded; a
  // photo that cannot be decoded leaves the one on show, and none brings the rotating photo
  // back.
  void setSessionPhoto(const QString& path);

  bool hasPicture() const { return m_shown.photo != nullptr; }
  int pictureId() const { return hasPicture() ? m_pictureId : 0; }
  bool showsSessionPhoto() const { return m_showsSession; }
  // The photo on show and its blurred copy; none while there is no photo.
  Picture photo() const { return m_shown.photo; }
  Picture blurred() const { return m_shown.blurred; }

 Q_SIGNALS:
  void pictureChanged();

 private:
  void choose();

  Wallpapers& m_wallpapers;
  BackdropDecoder::Pictures m_session;  // the session's photo, once decoded
  // Numbers the session's photos as it names them: a decode that comes back after the session
  // named another photo, or none, is not shown.
  Platform::Generation m_sessionRequests;
  BackdropDecoder::Pictures m_shown;
  bool m_showsSession = false;
  int m_pictureId = 0;
};
