// The photo behind the main window, as its views draw it: the session's own picture while it
// has one (AppModel's backdrop image), otherwise the rotating photo (Wallpapers), each with
// its blurred copy. The session's picture comes without one, so its copy is made here, once
// per picture and off the main thread; the picture is shown when its copy is ready, so that
// the photo and its blurred band always change together. Used on the main thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "BackdropImages.h"

class AppModel;
class Wallpapers;

class BackdropPicture : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_DISABLE_COPY_MOVE(BackdropPicture)

  Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
  // Numbers each photo shown, so that a view can tell a new photo from the old one; 0 while
  // there is none.
  Q_PROPERTY(int pictureId READ pictureId NOTIFY pictureChanged)
  // The photo's blurred copy (see BlurredCopy); null when there is none.
  Q_PROPERTY(QImage blurred READ blurred NOTIFY pictureChanged)
  Q_PROPERTY(bool isSessionPicture READ isSessionPicture NOTIFY pictureChanged)
  // The rotating photo alone, for the About window: the number under which the picture
  // provider holds its blurred copy ("image://backdrop/soft/<n>/<radius>"); 0 while there is
  // none.
  Q_PROPERTY(int wallpaperId READ wallpaperId NOTIFY wallpaperChanged)

 public:
  BackdropPicture(AppModel* session, Wallpapers* wallpapers,
                  std::shared_ptr<BackdropImages::Store> store, QObject* parent = nullptr);
  // Waits for a blur in progress; its result is dropped.
  ~BackdropPicture() override;

  // The engine's instance, over the models the engine shows and its picture provider.
  static BackdropPicture* create(QQmlEngine* engine, QJSEngine*);

  bool hasPicture() const { return m_photo != nullptr; }
  int pictureId() const { return m_photo ? m_pictureId : 0; }
  // The photo on show, over its own pixels; null when there is none.
  QImage photo() const { return m_photoImage; }
  QImage blurred() const { return m_blurredImage; }
  bool isSessionPicture() const { return m_photo && m_photo == m_sessionPhoto; }
  int wallpaperId() const { return m_wallpaperId; }
  // Blurs of a session picture started and not yet handed back.
  int blursInFlight() const { return m_blursInFlight; }

 Q_SIGNALS:
  void pictureChanged();
  void wallpaperChanged();

 private:
  void sessionPictureChanged();
  void wallpaperPictureChanged();
  void choose();

  AppModel* m_session;
  Wallpapers* m_wallpapers;
  std::shared_ptr<BackdropImages::Store> m_store;

  BackdropImages::Picture m_sessionPhoto;    // the session's picture, once its copy is ready
  BackdropImages::Picture m_sessionBlurred;  // its copy; none when it could not be made
  BackdropImages::Picture m_photo;           // shown
  BackdropImages::Picture m_blurred;
  QImage m_photoImage;    // over m_photo's pixels
  QImage m_blurredImage;  // over m_blurred's pixels
  int m_pictureId = 0;
  int m_wallpaperId = 0;
  int m_blursInFlight = 0;
  QThreadPool m_blurs;
};
