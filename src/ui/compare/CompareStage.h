// What the comparison window works out from its CompareModel: the texts of its header, where
// its split image area stands and how large it is, where the divider goes under the pointer,
// and which of the model's pictures it shows.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSizeF>
#include <QString>

class CompareStage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_DISABLE_COPY_MOVE(CompareStage)

 public:
  // The space kept free around the fitted images, in points.
  static constexpr qreal fitPadding = 16;

  explicit CompareStage(QObject* parent = nullptr) : QObject(parent) {}

  // The last component of a path.
  Q_INVOKABLE static QString fileName(const QString& path);
  // A size in bytes as every window writes it.
  Q_INVOKABLE static QString sizeText(qint64 bytes);
  // The result's tag: its size, then the share saved, e.g. "1,8 MB  −57%".
  Q_INVOKABLE static QString resultText(qint64 originalBytes, qint64 newBytes);

  // The area of a photo of `pixelSize` fitted into `space`, keeping its shape, with
  // `fitPadding` free on every side.
  Q_INVOKABLE static QSizeF fitted(QSizeF pixelSize, QSizeF space);
  // The area in which one pixel of the photo falls on one pixel of a screen of
  // `devicePixelRatio`.
  Q_INVOKABLE static QSizeF actual(QSizeF pixelSize, qreal devicePixelRatio);
  // The divider's place for the pointer at `x` in an area `width` wide, from 0 to 1.
  Q_INVOKABLE static double splitAt(qreal x, qreal width);

  // How many times smaller than the photo its picture may be for an area of `shown` device
  // pixels: the largest power of two that still leaves the picture at least as large as the
  // area, so that scaling it down to the area loses nothing. 1 when it must be full size.
  Q_INVOKABLE static int shrinkFor(QSizeF pixelSize, QSizeF shown);
  // The address of one of the model's pictures: `which` is "original" or "optimised".
  Q_INVOKABLE static QString pictureSource(QObject* compare, const QString& which, int shrink);
};
