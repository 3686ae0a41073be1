// The backdrop photo of the main window: one of the included landscapes, with its
// photographer's credit, or a photo from a folder the user picked. A new photo comes at random
// every five minutes, on request, and whenever the source changes; it is decoded by the
// backdrop's decoder (BackdropDecoder), which every photo of the backdrop goes through, and
// announced by `imageChanged`. Used on the main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "BackdropDecoder.h"
#include "BackgroundWork.h"
#include "ContinuousTimer.h"
#include "PlatformServices.h"
#include "SettingsStore.h"
#include "WallpaperCredit.h"

class Wallpapers final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Wallpapers)

  // The current photo: `imageId` names each new picture (0 while there is none), so that a
  // view can tell a new photo from the old one; the pixels are read through image() and
  // blurredImage().
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
  Q_PROPERTY(int imageId READ imageId NOTIFY imageChanged)
  // The current photo's WallpaperCredit; null for a photo without one.
  Q_PROPERTY(QVariant credit READ creditValue NOTIFY creditChanged)
  // "landscapes" or "folder"; assigning stores it and shows a new photo.
  Q_PROPERTY(QString source READ sourceName WRITE setSourceName NOTIFY sourceChanged)
  // The user's photo folder as a file URL; empty when none was chosen.
  Q_PROPERTY(QUrl folder READ folderUrl WRITE setFolderUrl NOTIFY folderChanged)
  // The folder's own name, for the menu; empty when none was chosen.
  Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
  // Every WallpaperCredit of the included landscapes, in the credits file's order.
  Q_PROPERTY(QVariantList credits READ creditList CONSTANT)

 public:
  enum class Source { landscapes, folder };
  using Credit = WallpaperCredit;
  using Picture = BackdropDecoder::Picture;

  // The rotation period.
  static constexpr std::chrono::seconds interval{300};

  // What the model is built on. The defaults make the real model; tests inject the rest.
  struct Environment {
    std::shared_ptr<Platform::SettingsStore> settings;  // none: a store on the user's file
    std::optional<QString> resourceFolder;  // none: the application's (it holds "Backgrounds")
    std::shared_ptr<Platform::Dialogs> dialogs;
    std::chrono::milliseconds interval = Wallpapers::interval;
    // The threads photos are decoded on; none: threads of the model's own.
    Platform::BackgroundWork* background = nullptr;
  };

  explicit Wallpapers(Environment environment, QObject* parent = nullptr);
  ~Wallpapers() override;

  // The decoded photo, upright, at most BackdropDecoder::rotatingPixels on its longer side, and its
  // blurred copy (see BlurredCopy); both none while there is no photo. They change together.
  Picture image() const { return m_image; }
  Picture blurredImage() const { return m_blurred; }
  bool hasImage() const { return m_image != nullptr; }
  int imageId() const { return m_image ? m_imageId : 0; }

  const std::optional<Credit>& credit() const { return m_credit; }
  QVariant creditValue() const;
  const QList<Credit>& credits() const { return m_credits; }
  QVariantList creditList() const;

  Source source() const { return m_source; }
  void setSource(Source source);  // every assignment stores it and shows a new photo
  QString sourceName() const;
  void setSourceName(const QString& raw);  // an unknown raw value changes nothing

  std::optional<QString> folder() const { return m_folder; }
  void setFolder(const std::optional<QString>& folder);  // stores it; the photo stays
  QUrl folderUrl() const;
  void setFolderUrl(const QUrl& url);  // anything but a local file URL means no folder
  QString folderName() const;

  // The path of the photo chosen last, whether or not it could be decoded.
  const std::optional<QString>& lastPath() const { return m_lastPath; }
  bool isRotating() const { return m_rotation.isActive(); }
  // What decodes the photos of the backdrop, this model's and the session's.
  BackdropDecoder& decoder() { return m_decoder; }
  const BackdropDecoder& decoder() const { return m_decoder; }

  // Shows a first photo and starts the rotation; later calls do nothing.
  Q_INVOKABLE void start();
  // Shows another photo now: a random one of the current source's, never the one shown last
  // while there are others.
  Q_INVOKABLE void next();
  // The photo files of the current source, as paths.
  QStringList candidateFiles() const;
  // Lets the user pick a photo folder, then switches to it.
  Q_INVOKABLE void chooseFolder();

 Q_SIGNALS:
  void imageChanged();
  void creditChanged();
  void sourceChanged();
  void folderChanged();

 private:
  void show(const Picture& image, const Picture& blurred, const std::optional<Credit>& credit);
  void setCredit(const std::optional<Credit>& credit);

  std::shared_ptr<Platform::SettingsStore> m_settings;
  QString m_backgroundsFolder;
  std::shared_ptr<Platform::Dialogs> m_dialogs;
  std::chrono::milliseconds m_interval;

  Picture m_image;
  Picture m_blurred;
  int m_imageId = 0;
  std::optional<Credit> m_credit;
  Source m_source = Source::landscapes;
  std::optional<QString> m_folder;
  QList<Credit> m_credits;
  std::optional<QString> m_lastPath;
  // Numbers the photos asked for: only the latest one's decode is shown, and none once the
  // source came up empty after it.
  Platform::Generation m_requests;

  ContinuousTimer m_rotation;
  std::unique_ptr<Platform::BackgroundWork> m_ownBackground;
  BackdropDecoder m_decoder;
};
