#include "SettingsPanel.h"

#include <QFileInfo>

#include "AppModel.h"
#include "SizeText.h"
#include "Wallpapers.h"

namespace {

// A folder's own name; the root folder, which has none, by its path.
QString nameOf(const QString& folder) {
  const QString name = QFileInfo(folder).fileName();
  return name.isEmpty() ? folder : name;
}

}  // namespace

SettingsPanel::SettingsPanel(AppModel* model, Wallpapers* wallpapers, QObject* parent)
    : QObject(parent), m_model(model), m_wallpapers(wallpapers) {
  const PreferencesModel* preferences = &model->preferences();
  for (auto signal :
       {&PreferencesModel::lifetimeSavedChanged, &PreferencesModel::lifetimePhotosChanged}) {
    connect(preferences, signal, this, &SettingsPanel::savedTotalChanged);
  }
  connect(preferences, &PreferencesModel::customFolderChanged, this,
          &SettingsPanel::customFolderChanged);
  connect(preferences, &PreferencesModel::customFolderChanged, this, [this] {
    if (m_model->preferences().customFolder()) setChoosingCustomFolder(false);
  });
  connect(preferences, &PreferencesModel::watchFolderChanged, this,
          &SettingsPanel::watchFolderChanged);
  connect(wallpapers, &Wallpapers::folderChanged, this, &SettingsPanel::backdropFolderChanged);
}

QString SettingsPanel::savedTotal() const {
  //: "Total poupado": %1 is the bytes saved over all sessions, %n the number of photos
  return tr("%1 em %n fotografias", nullptr, int(m_model->preferences().lifetimePhotos()))
      .arg(fileSizeString(m_model->preferences().lifetimeSaved()));
}

QString SettingsPanel::customFolderTitle() const {
  const auto folder = m_model->preferences().customFolder();
  return folder ? nameOf(*folder) : tr("Pasta escolhida…");
}

QString SettingsPanel::customFolderPath() const {
  return m_model->preferences().customFolder().value_or(QString());
}

QString SettingsPanel::watchFolderPath() const {
  return m_model->preferences().watchFolder().value_or(QString());
}

QString SettingsPanel::backdropFolderTitle() const {
  const auto folder = m_wallpapers->folder();
  if (!folder) return tr("Uma pasta minha…");
  //: %1 is the name of the folder the backdrop photos come from
  return tr("Pasta “%1”").arg(nameOf(*folder));
}

void SettingsPanel::followDestinationChoice() {
  if (m_model->preferences().useCustomFolder() && !m_model->preferences().customFolder() &&
      !m_choosingCustomFolder) {
    setChoosingCustomFolder(true);
    m_model->chooseFolder([self = QPointer(this)] {
      if (self) self->setChoosingCustomFolder(false);
    });
  }
  // By now the panel has set a folder (and chosen it), or it was cancelled, or it is still
  // open: a folder confirmed later chooses the custom destination by itself. Until then the
  // results keep going to the "Resized" subfolder.
  if (m_model->preferences().useCustomFolder() && !m_model->preferences().customFolder())
    m_model->preferences().setUseCustomFolder(false);
}

void SettingsPanel::setChoosingCustomFolder(bool choosing) {
  if (choosing == m_choosingCustomFolder) return;
  m_choosingCustomFolder = choosing;
  emit choosingCustomFolderChanged();
}

void SettingsPanel::chooseBackdropSource(const QString& source) {
  if (source == QLatin1String("folder") && !m_wallpapers->folder()) {
    m_wallpapers->chooseFolder();
  } else if (source != m_wallpapers->sourceName()) {
    // The option that is already chosen changes nothing (not even the photo).
    m_wallpapers->setSourceName(source);
  }
}
