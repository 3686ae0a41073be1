#include "BackdropPhoto.h"

#include <QEasingCurve>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <cmath>

#include "BackdropComposition.h"

BackdropPhoto::BackdropPhoto(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  m_composer.setMaxThreadCount(1);
  m_composeSoon.setSingleShot(true);
  m_composeSoon.setInterval(0);
  connect(&m_composeSoon, &QTimer::timeout, this, &BackdropPhoto::compose);
  connect(this, &BackdropPhoto::shadingChanged, &m_composeSoon, qOverload<>(&QTimer::start));
}

BackdropPhoto::~BackdropPhoto() {
  m_composer.clear();
  m_composer.waitForDone();
}

void BackdropPhoto::setPicture(BackdropPicture* picture) {
  if (picture == m_picture) return;
  disconnect(m_pictureChanged);
  m_picture = picture;
  if (picture) {
    m_pictureChanged = connect(picture, &BackdropPicture::pictureChanged, &m_composeSoon,
                               qOverload<>(&QTimer::start));
  }
  m_composeSoon.start();
  emit pictureChanged();
}

void BackdropPhoto::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) m_composeSoon.start();
}

void BackdropPhoto::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
    m_texturesStale = true;
    m_composeSoon.start();
  }
}

void BackdropPhoto::compose() {
  const int id = m_picture ? m_picture->pictureId() : 0;
  if (id == 0) {
    m_composer.clear();
    ++m_requests;
    show(0, {}, {});
    return;
  }
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
  if (pixels.isEmpty()) return;
  const QImage photo = m_picture->photo();
  const QImage blurred = m_picture->blurred();
  const Cover::Shading shading{m_bottomShade, m_bandShade, m_bandRamp, m_bandSolid};
  // Only the latest request matters: one not yet begun gives way to it.
  m_composer.clear();
  const int request = ++m_requests;
  m_composer.start([this, request, id, photo, blurred, pixels, ratio, shading] {
    const QImage composed = BackdropComposition::compose(photo, blurred, pixels, ratio, shading);
    QMetaObject::invokeMethod(
        this,
        [this, request, id, composed, blurred] {
          if (request == m_requests) show(id, composed, blurred);
        },
        Qt::QueuedConnection);
  });
}

void BackdropPhoto::show(int id, const QImage& composed, const QImage& blurred) {
  m_blurred = blurred;
  if (id == m_shownId) {
    // The same photo at another size: no fade.
    m_current = composed;
  } else {
    // The photo on show fades out under the new one; one caught mid-fade goes at once.
    m_previous = m_current;
    m_current = composed;
    m_shownId = id;
    m_fade = 0;
    m_fadeClock.start();
    m_fadeTicks.start();
    emit fadeChanged();
  }
  update();
  emit shownChanged();
}

void BackdropPhoto::step() {
  const qreal elapsed = m_fadeClock.elapsed() / qreal(std::max(m_fadeDuration, 1));
  const bool covered = covering();
  if (elapsed >= 1) {
    m_fadeTicks.stop();
    m_fade = 1;
    m_previous = QImage();
  } else {
    m_fade = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(elapsed);
  }
  update();
  emit fadeChanged();
  if (covering() != covered) emit shownChanged();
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
  layers[0]->setOpacity(m_current.isNull() ? 1 - m_fade : 1.0);
  layers[1]->setOpacity(m_fade);
  m_texturesStale = false;
  return root;
}
