// What the About window tells of this build of Nimbra: its version and build number, its web
// site, and the encoders it was built with.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>

class AppInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // "Versão 1.0.0 (57)": the project's version and the build number.
  Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
  Q_PROPERTY(QUrl website READ website CONSTANT)
  // The web site's host name, the label of its button.
  Q_PROPERTY(QString websiteHost READ websiteHost CONSTANT)
  // The footer's first line, naming the encoders this build really uses.
  Q_PROPERTY(QString madeWith READ madeWith CONSTANT)
  Q_PROPERTY(QString makerNotice READ makerNotice CONSTANT)
  // Whether the application has an icon to show ("image://appicon/").
  Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)

 public:
  // How this build makes ordinary JPEGs: the system's jpegli, or Nimbra's own encoder over
  // libjpeg-turbo.
  enum class JpegEncoder { jpegli, libjpegTurbo };

  using QObject::QObject;

  static QString version();
  static QString buildNumber();
  static JpegEncoder jpegEncoder();
  // The application's icon, drawn from the picture built into the program at the sizes
  // desktops ask for.
  static QIcon icon();
  // The same picture at `side` pixels.
  static QImage iconImage(int side);

  QString versionLine() const;
  QUrl website() const;
  QString websiteHost() const { return website().host(); }
  QString madeWith() const;
  QString makerNotice() const;
  bool hasIcon() const;
};

// The application's icon as an image, drawn at the size asked for.
class AppIconProvider final : public QQuickImageProvider {
 public:
  static constexpr auto name = "appicon";
  AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
