// The backdrop's photo with its darkening and its blurred band, as one picture the size of the
// item in device pixels (see BackdropComposition). It is composed on the application's
// background threads whenever the photo, the size or the darkening changes, and drawn as it is:
// a paint of the window copies its pixels and scales nothing. Until the picture for a new size
// is ready, the last one is stretched over it.
//
// A new photo cross-fades in with the look's fade (BackdropLook), which it begins, over the one
// before, or over what lies behind for the first one; when the photo goes, it fades out.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include "BackdropLook.h"
#include "BackdropSource.h"
#include "BackgroundWork.h"

class BackdropPhoto : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // Where the photo comes from.
  Q_PROPERTY(BackdropSource* source READ source WRITE setSource NOTIFY sourceChanged)
  // The darkening and the fade; none: no darkening, and a new photo shows at once.
  Q_PROPERTY(BackdropLook* look READ look WRITE setLook NOTIFY lookChanged)
  // Whether it hides everything behind it: a photo is shown and not fading in over nothing.
  Q_PROPERTY(bool covering READ covering NOTIFY coveringChanged)
  // The picture number (BackdropSource's pictureId) of the photo on show, 0 for none.
  Q_PROPERTY(int shownId READ shownId NOTIFY shownChanged)
  // The blurred copy of the photo on show, for the glass, which fades along; null for none.
  Q_PROPERTY(QImage blurred READ blurred NOTIFY shownChanged)

 public:
  explicit BackdropPhoto(QQuickItem* parent = nullptr);

  BackdropSource* source() const { return m_source; }
  void setSource(BackdropSource* source);
  BackdropLook* look() const { return m_look; }
  void setLook(BackdropLook* look);

  bool covering() const { return m_covering; }
  int shownId() const { return m_shownId; }
  // How far the fade to the photo on show has come, 0 … 1.
  qreal fade() const { return m_look ? m_look->fade() : 1.0; }
  QImage blurred() const { return m_blurred; }
  // The picture on show, for tests.
  QImage composed() const { return m_current; }

 Q_SIGNALS:
  void sourceChanged();
  void lookChanged();
  void shownChanged();
  void coveringChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void sourcePictureChanged();
  void compose();
  void startComposing();
  void show(int id, const QImage& composed);
  void faded();
  void updateCovering();
  Platform::BackgroundWork* work() const;

  QPointer<BackdropSource> m_source;
  QPointer<BackdropLook> m_look;
  // The source's pictures, over their own pixels, and the number they are shown under.
  int m_pictureId = 0;
  QImage m_photo;
  QImage m_pictureBlurred;

  QImage m_current;   // the photo on show
  QImage m_previous;  // the one it fades in over; null once the fade has ended
  QImage m_blurred;   // of the photo on show
  int m_shownId = 0;
  bool m_covering = false;
  bool m_texturesStale = true;
  qint64 m_textureKeys[2] = {0, 0};  // the pictures the layers' textures were made from

  QTimer m_composeSoon;  // gathers the changes of one turn of the event loop into one request
  // Only the latest request's picture is shown, and one composition runs at a time: a window
  // being resized asks for one at every step, and only the size it comes to rest at matters.
  Platform::Generation m_compositions;
  bool m_composing = false;
};
