// One before/after comparison: a result and its original, both decoded at full size and
// upright in the background, and the two settings of the comparison window.
#pragma once

#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>
#include <QUuid>
#include <memory>

#include "Image.h"
#include "Vocabulary.h"

class CompareModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QUuid id READ id CONSTANT)
  Q_PROPERTY(QString originalURL READ originalURL CONSTANT)
  Q_PROPERTY(QString outputPath READ outputPath CONSTANT)
  Q_PROPERTY(qint64 originalBytes READ originalBytes CONSTANT)
  Q_PROPERTY(qint64 newBytes READ newBytes CONSTANT)
  // The four values the loader sets change together, with one signal.
  Q_PROPERTY(bool loading READ isLoading NOTIFY loadFinished)
  Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadFinished)
  Q_PROPERTY(bool loadError READ loadError NOTIFY loadFinished)
  Q_PROPERTY(QSizeF pixelSize READ pixelSize NOTIFY loadFinished)
  Q_PROPERTY(QSize originalSize READ originalSize NOTIFY loadFinished)
  Q_PROPERTY(QSize optimisedSize READ optimisedSize NOTIFY loadFinished)
  Q_PROPERTY(double split READ split WRITE setSplit NOTIFY splitChanged)
  Q_PROPERTY(bool actualSize READ actualSize WRITE setActualSize NOTIFY actualSizeChanged)

 public:
  using Image = std::shared_ptr<const JXLConverter::Bitmap>;

  // Starts loading at once, on `decoders`, which must outlive the loading. Create on the main
  // thread; the model may be destroyed at any time, also while it loads.
  CompareModel(QString originalURL, JXLConverter::ConversionOutput output, QThreadPool& decoders,
               QObject* parent = nullptr);
  ~CompareModel() override;
  Q_DISABLE_COPY_MOVE(CompareModel)

  QUuid id() const { return m_id; }
  QString originalURL() const { return m_originalURL; }
  const JXLConverter::ConversionOutput& output() const { return m_output; }
  QString outputPath() const;
  qint64 originalBytes() const { return m_output.originalBytes; }
  qint64 newBytes() const { return m_output.newBytes; }

  // The decoded pixels; none until loaded, or when that file could not be decoded.
  Image original() const { return m_original; }
  Image optimised() const { return m_optimised; }

  bool isLoading() const { return m_loading; }
  // Both images are there.
  bool isLoaded() const { return m_original && m_optimised; }
  // Loading has finished and at least one image could not be decoded.
  bool loadError() const { return m_loadError; }
  // The original's pixel size, upright; 0 × 0 until it is decoded.
  QSizeF pixelSize() const { return m_pixelSize; }
  QSize originalSize() const;
  QSize optimisedSize() const;

  // Where the divider stands, 0 (leading edge) … 1; values outside are clamped.
  double split() const { return m_split; }
  void setSplit(double split);
  // False fits the images into the window; true shows their pixels 1:1.
  bool actualSize() const { return m_actualSize; }
  void setActualSize(bool actualSize);

 Q_SIGNALS:
  void loadFinished();
  void splitChanged();
  void actualSizeChanged();

 private:
  void finishLoading(Image original, Image optimised);

  QUuid m_id = QUuid::createUuid();
  QString m_originalURL;
  JXLConverter::ConversionOutput m_output;
  Image m_original;
  Image m_optimised;
  bool m_loading = true;
  bool m_loadError = false;
  QSizeF m_pixelSize{0, 0};
  double m_split = 0.5;
  bool m_actualSize = false;
};
