/*
 * Holds the Preferences read when the model is made and writes through on every assignment. Each
 * setter updates the value in memory, stores it under its settings key, then emits its own signal.
 * Folders are cleaned before they are kept, and a folder of none removes the stored key. The URL
 * setters accept only local files. destinationLabel reads three preferences, so their three
 * signals are chained to its signal in the constructor.
 */
#include "PreferencesModel.h"

#include <QDir>
#include <QFileInfo>

#include "Placement.h"

namespace Key = Platform::SettingsKey;

namespace {

// cleanPath gives each folder one spelling; for example, "/a/b/../c/" becomes "/a/c".
std::optional<QString> cleanFolder(const std::optional<QString>& folder) {
  return folder ? std::optional(QDir::cleanPath(*folder)) : std::nullopt;
}

// An empty or non-local URL maps to no folder, which the folder setters then store as a removal.
std::optional<QString> localFolder(const QUrl& url) {
  return url.isLocalFile() ? std::optional(url.toLocalFile()) : std::nullopt;
}

// An empty QUrl stands for none, matching the properties' form.
QUrl folderUrl(const std::optional<QString>& folder) {
  return folder ? QUrl::fromLocalFile(*folder) : QUrl();
}

}  // namespace

PreferencesModel::PreferencesModel(std::shared_ptr<Platform::SettingsStore> settings,
                                   QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_prefs(readPreferences(*m_settings)) {
  // Each of the three changes re-emits destinationLabelChanged, because the label depends on all
  // three values.
  for (auto changed :
       {&PreferencesModel::replaceOriginalsChanged, &PreferencesModel::customFolderChanged,
        &PreferencesModel::useCustomFolderChanged}) {
    connect(this, changed, this, &PreferencesModel::destinationLabelChanged);
  }
}

// With no folder, the key is removed, so the next readPreferences finds it missing.
void PreferencesModel::storeFolder(const char* key, const std::optional<QString>& folder) {
  if (folder)
    m_settings->set(key, Platform::storedFolder(*folder));
  else
    m_settings->remove(key);
}

void PreferencesModel::setMode(JXLConverter::QualityMode mode) {
  m_prefs.mode = mode;
  // The mode is stored by its raw name as a string, the only stored type readPreferences accepts
  // for it.
  m_settings->set(Key::mode, modeName());
  emit modeChanged();
}

QString PreferencesModel::modeName() const {
  return QString::fromLatin1(JXLConverter::rawValue(m_prefs.mode).data());
}

void PreferencesModel::setModeName(const QString& raw) {
  // An unknown raw name neither stores anything nor emits a signal.
  if (auto mode = JXLConverter::qualityModeFromRaw(raw.toStdString())) setMode(*mode);
}

void PreferencesModel::setMaxSize(JXLConverter::MaxSize size) {
  m_prefs.maxSize = size;
  m_settings->set(Key::maxSize, JXLConverter::rawValue(size));
  emit maxSizeChanged();
}

void PreferencesModel::setMaxSizeValue(int raw) {
  if (auto size = JXLConverter::maxSizeFromRaw(raw)) setMaxSize(*size);
}

void PreferencesModel::setCustomFolder(const std::optional<QString>& folder) {
  m_prefs.customFolder = cleanFolder(folder);
  storeFolder(Key::customFolder, m_prefs.customFolder);
  emit customFolderChanged();
}

QUrl PreferencesModel::customFolderUrl() const { return folderUrl(m_prefs.customFolder); }

void PreferencesModel::setCustomFolderUrl(const QUrl& url) { setCustomFolder(localFolder(url)); }

void PreferencesModel::setUseCustomFolder(bool use) {
  m_prefs.useCustomFolder = use;
  m_settings->set(Key::useCustomFolder, use);
  emit useCustomFolderChanged();
}

void PreferencesModel::setMaxEffort(bool on) {
  m_prefs.maxEffort = on;
  m_settings->set(Key::maxEffort, on);
  emit maxEffortChanged();
}

void PreferencesModel::setNotifyWhenDone(bool on) {
  m_prefs.notifyWhenDone = on;
  m_settings->set(Key::notifyWhenDone, on);
  emit notifyWhenDoneChanged();
}

void PreferencesModel::setDockProgress(bool on) {
  m_prefs.dockProgress = on;
  m_settings->set(Key::dockProgress, on);
  emit dockProgressChanged();
}

void PreferencesModel::setReplaceOriginals(bool on) {
  m_prefs.replaceOriginals = on;
  m_settings->set(Key::replaceOriginals, on);
  emit replaceOriginalsChanged();
}

void PreferencesModel::setLifetimeSaved(qint64 bytes) {
  m_prefs.lifetimeSaved = bytes;
  // Kept as a double, as the stored form always was.
  m_settings->set(Key::lifetimeSaved, double(bytes));
  emit lifetimeSavedChanged();
}

void PreferencesModel::setLifetimePhotos(qint64 photos) {
  m_prefs.lifetimePhotos = photos;
  // This total is stored as a plain integer, and readPreferences reads it back with toLongLong.
  m_settings->set(Key::lifetimePhotos, photos);
  emit lifetimePhotosChanged();
}

void PreferencesModel::countConverted(const JXLConverter::ConversionOutput& output, int sign) {
  // For example, with 5,000,000 original bytes and 2,000,000 new bytes, sign +1 adds 3,000,000
  // bytes and one photo, and sign -1 takes both back. Both totals go through their setters, so
  // each is stored and signalled.
  setLifetimeSaved(lifetimeSaved() + sign * (output.originalBytes - output.newBytes));
  setLifetimePhotos(lifetimePhotos() + sign);
}

void PreferencesModel::setWatchFolder(const std::optional<QString>& folder) {
  m_prefs.watchFolder = cleanFolder(folder);
  storeFolder(Key::watchFolder, m_prefs.watchFolder);
  emit watchFolderChanged();
}

QUrl PreferencesModel::watchFolderUrl() const { return folderUrl(m_prefs.watchFolder); }

void PreferencesModel::setWatchFolderUrl(const QUrl& url) { setWatchFolder(localFolder(url)); }

QString PreferencesModel::outputFolder(const QString& photo) const {
  // The custom folder applies only when it is both in use and set.
  return outputFolderFor(photo, m_prefs.useCustomFolder, m_prefs.customFolder);
}

QString PreferencesModel::destinationLabel() const {
  // Replacing originals outranks any folder choice.
  if (m_prefs.replaceOriginals) return tr("Substitui os originais");
  // This shows the last path component, so "/photos/Exports" shows as "Exports". A custom folder
  // chosen but not in use, or in use with none chosen, falls through to the Resized label.
  if (m_prefs.useCustomFolder && m_prefs.customFolder)
    return QFileInfo(*m_prefs.customFolder).fileName();
  return tr("Subpasta “Resized”");
}
