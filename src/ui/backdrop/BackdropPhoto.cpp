#include "BackdropPhoto.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <cmath>

#include "AppContext.h"
#include "BackdropComposition.h"
#include "ModelImages.h"

BackdropPhoto::BackdropPhoto(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  m_composeSoon.setSingleShot(true);
  m_composeSoon.setInterval(0);
  connect(&m_composeSoon, &QTimer::timeout, this, [this] {
    if (!m_composing) startComposing();
  });
}

void BackdropPhoto::setSource(BackdropSource* source) {
  if (source == m_source) return;
  if (m_source) disconnect(m_source, nullptr, this, nullptr);
  m_source = source;
  if (source) {
    connect(source, &BackdropSource::pictureChanged, this, &BackdropPhoto::sourcePictureChanged);
  }
  sourcePictureChanged();
  emit sourceChanged();
}

void BackdropPhoto::setLook(BackdropLook* look) {
  if (look == m_look) return;
  if (m_look) disconnect(m_look, nullptr, this, nullptr);
  m_look = look;
  if (look) {
    connect(look, &BackdropLook::shadingChanged, this, &BackdropPhoto::compose);
    connect(look, &BackdropLook::faded, this, &BackdropPhoto::faded);
  }
  compose();
  emit lookChanged();
}

void BackdropPhoto::sourcePictureChanged() {
  const int id = m_source ? m_source->pictureId() : 0;
  if (id == m_pictureId) return;
  m_pictureId = id;
  m_photo = ModelImages::wrap(m_source ? m_source->photo() : nullptr);
  m_pictureBlurred = ModelImages::wrap(m_source ? m_source->blurred() : nullptr);
  compose();
}

void BackdropPhoto::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) compose();
}

void BackdropPhoto::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
    m_texturesStale = true;
    compose();
  }
}

Platform::BackgroundWork* BackdropPhoto::work() const {
  QQmlEngine* engine = qmlEngine(this);
  return engine ? AppContext::of(engine).background : nullptr;
}

void BackdropPhoto::compose() {
  // Whatever is under way now makes a picture nobody asked for any more.
  m_compositions.next();
  m_composeSoon.start();
}

void BackdropPhoto::startComposing() {
  const int request = m_compositions.current();
  const int id = m_pictureId;
  if (id == 0) {
    show(0, {});
    return;
  }
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
  Platform::BackgroundWork* background = work();
  if (pixels.isEmpty() || !background) return;
  m_composing = true;
  background->start(
      this,
      [photo = m_photo, blurred = m_pictureBlurred, pixels, ratio,
       shading = m_look ? m_look->shading() : Cover::Shading{}] {
        return BackdropComposition::compose(photo, blurred, pixels, ratio, shading);
      },
      [this, request, id](const QImage& composed) {
        m_composing = false;
        if (m_compositions.isCurrent(request)) {
          show(id, composed);
        } else {
          startComposing();
        }
      });
}

void BackdropPhoto::show(int id, const QImage& composed) {
  if (id == m_shownId) {
    // The same photo at another size or with another darkening: no fade.
    m_current = composed;
  } else {
    // The photo on show fades out under the new one; one caught mid-fade goes at once. The
    // fade begins before the glass hears of the new photo, so that it fades along.
    m_previous = m_look ? m_current : QImage();
    m_current = composed;
    m_shownId = id;
    m_blurred = m_pictureBlurred;
    if (m_look) m_look->beginFade();
  }
  update();
  emit shownChanged();
  updateCovering();
}

void BackdropPhoto::faded() {
  if (fade() >= 1) m_previous = QImage();
  update();
  updateCovering();
}

void BackdropPhoto::updateCovering() {
  const bool covering = !m_current.isNull() && (fade() >= 1 || !m_previous.isNull());
  if (covering == m_covering) return;
  m_covering = covering;
  emit coveringChanged();
}

QSGNode* BackdropPhoto::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // Two layers, back to front: the photo fading out, and the one on show.
  auto* root = old ? old : new QSGNode;
  if (!old) {
    root->appendChildNode(new QSGOpacityNode);
    root->appendChildNode(new QSGOpacityNode);
  }
  const QImage* images[2] = {&m_previous, &m_current};
  QSGOpacityNode* layers[2];
  QSGImageNode* nodes[2];
  for (int i = 0; i < 2; ++i) {
    layers[i] = static_cast<QSGOpacityNode*>(root->childAtIndex(i));
    nodes[i] = static_cast<QSGImageNode*>(layers[i]->firstChild());
  }
  // A texture stays with its picture: the photo that starts to fade out takes its texture to
  // the back, and the one on show keeps its own when the fade ends. Textures are made again
  // only for a new picture (copying a window-sized picture costs a frame its time).
  QSGImageNode* kept[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    const qint64 wanted = images[i]->isNull() ? 0 : images[i]->cacheKey();
    for (int j = 0; j < 2 && wanted != 0 && !m_texturesStale; ++j) {
      if (nodes[j] && m_textureKeys[j] == wanted) {
        kept[i] = nodes[j];
        nodes[j] = nullptr;
        break;
      }
    }
  }
  for (QSGImageNode* unused : nodes) delete unused;
  for (int i = 0; i < 2; ++i) {
    QSGImageNode* node = kept[i];
    if (node && node->parent() != layers[i]) {
      node->parent()->removeChildNode(node);
      layers[i]->appendChildNode(node);
    }
    if (!node && !images[i]->isNull()) {
      node = window()->createImageNode();
      node->setOwnsTexture(true);
      node->setFiltering(QSGTexture::Linear);
      node->setTexture(window()->createTextureFromImage(*images[i]));
      layers[i]->appendChildNode(node);
    }
    m_textureKeys[i] = node ? images[i]->cacheKey() : 0;
    if (node) node->setRect(boundingRect());
  }
  // An opaque photo fading in over another hides it: the one below stays whole.
  const qreal progress = fade();
  layers[0]->setOpacity(m_current.isNull() ? 1 - progress : 1.0);
  layers[1]->setOpacity(progress);
  m_texturesStale = false;
  return root;
}
