// The user's choices for the session, as the views and the other parts of the session read
// them: each is read once from the settings store when the model is made, and every assignment
// is stored at once. Used on the main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "Preferences.h"
#include "SettingsStore.h"
#include "Vocabulary.h"

class PreferencesModel final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(PreferencesModel)

  // Modes and sizes by their raw values; folders as file URLs, empty for none.
  Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
  Q_PROPERTY(int maxSize READ maxSizeValue WRITE setMaxSizeValue NOTIFY maxSizeChanged)
  Q_PROPERTY(
      QUrl customFolder READ customFolderUrl WRITE setCustomFolderUrl NOTIFY customFolderChanged)
  Q_PROPERTY(bool useCustomFolder READ useCustomFolder WRITE setUseCustomFolder NOTIFY
                 useCustomFolderChanged)
  Q_PROPERTY(bool maxEffort READ maxEffort WRITE setMaxEffort NOTIFY maxEffortChanged)
  Q_PROPERTY(
      bool notifyWhenDone READ notifyWhenDone WRITE setNotifyWhenDone NOTIFY notifyWhenDoneChanged)
  Q_PROPERTY(bool dockProgress READ dockProgress WRITE setDockProgress NOTIFY dockProgressChanged)
  Q_PROPERTY(bool replaceOriginals READ replaceOriginals WRITE setReplaceOriginals NOTIFY
                 replaceOriginalsChanged)
  Q_PROPERTY(
      qint64 lifetimeSaved READ lifetimeSaved WRITE setLifetimeSaved NOTIFY lifetimeSavedChanged)
  Q_PROPERTY(qint64 lifetimePhotos READ lifetimePhotos WRITE setLifetimePhotos NOTIFY
                 lifetimePhotosChanged)
  Q_PROPERTY(QUrl watchFolder READ watchFolderUrl WRITE setWatchFolderUrl NOTIFY watchFolderChanged)
  // Where results go, in a word: the custom folder's name, the "Resized" subfolder, or the
  // originals' places.
  Q_PROPERTY(QString destinationLabel READ destinationLabel NOTIFY destinationLabelChanged)

 public:
  explicit PreferencesModel(std::shared_ptr<Platform::SettingsStore> settings,
                            QObject* parent = nullptr);

  const Preferences& values() const { return m_prefs; }
  const std::shared_ptr<Platform::SettingsStore>& settings() const { return m_settings; }

  JXLConverter::QualityMode mode() const { return m_prefs.mode; }
  void setMode(JXLConverter::QualityMode mode);
  QString modeName() const;
  void setModeName(const QString& raw);  // an unknown raw value changes nothing
  JXLConverter::MaxSize maxSize() const { return m_prefs.maxSize; }
  void setMaxSize(JXLConverter::MaxSize size);
  int maxSizeValue() const { return JXLConverter::rawValue(m_prefs.maxSize); }
  void setMaxSizeValue(int raw);  // an unknown raw value changes nothing
  std::optional<QString> customFolder() const { return m_prefs.customFolder; }
  void setCustomFolder(const std::optional<QString>& folder);
  QUrl customFolderUrl() const;
  void setCustomFolderUrl(const QUrl& url);
  bool useCustomFolder() const { return m_prefs.useCustomFolder; }
  void setUseCustomFolder(bool use);
  bool maxEffort() const { return m_prefs.maxEffort; }
  void setMaxEffort(bool on);
  bool notifyWhenDone() const { return m_prefs.notifyWhenDone; }
  void setNotifyWhenDone(bool on);
  bool dockProgress() const { return m_prefs.dockProgress; }
  void setDockProgress(bool on);
  bool replaceOriginals() const { return m_prefs.replaceOriginals; }
  void setReplaceOriginals(bool on);
  qint64 lifetimeSaved() const { return m_prefs.lifetimeSaved; }
  void setLifetimeSaved(qint64 bytes);
  qint64 lifetimePhotos() const { return m_prefs.lifetimePhotos; }
  void setLifetimePhotos(qint64 photos);
  // Counts a converted photo into the lifetime totals, or takes one back out (`sign` −1).
  void countConverted(const JXLConverter::ConversionOutput& output, int sign = +1);
  std::optional<QString> watchFolder() const { return m_prefs.watchFolder; }
  void setWatchFolder(const std::optional<QString>& folder);
  QUrl watchFolderUrl() const;
  void setWatchFolderUrl(const QUrl& url);

  // Where the result of `photo` goes when originals are kept.
  QString outputFolder(const QString& photo) const;
  QString destinationLabel() const;

 Q_SIGNALS:
  void modeChanged();
  void maxSizeChanged();
  void customFolderChanged();
  void useCustomFolderChanged();
  void maxEffortChanged();
  void notifyWhenDoneChanged();
  void dockProgressChanged();
  void replaceOriginalsChanged();
  void lifetimeSavedChanged();
  void lifetimePhotosChanged();
  void watchFolderChanged();
  void destinationLabelChanged();

 private:
  void storeFolder(const char* key, const std::optional<QString>& folder);

  std::shared_ptr<Platform::SettingsStore> m_settings;
  Preferences m_prefs;
};
