// What the settings window shows beyond the models' own values, and the two choices that are
// more than an assignment: the destination's custom folder, which cannot be chosen without a
// folder, and the backdrop's photo folder, which the folder panel decides.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AppModel;
class Wallpapers;

class SettingsPanel final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SettingsPanel)

  // "Total poupado": the lifetime saving and the number of photos it came from.
  Q_PROPERTY(QString savedTotal READ savedTotal NOTIFY savedTotalChanged)
  // The custom destination's option: the folder's name, or an invitation to choose one.
  Q_PROPERTY(QString customFolderTitle READ customFolderTitle NOTIFY customFolderChanged)
  // The folders' full paths as a person reads them; empty when none is set.
  Q_PROPERTY(QString customFolderPath READ customFolderPath NOTIFY customFolderChanged)
  Q_PROPERTY(QString watchFolderPath READ watchFolderPath NOTIFY watchFolderChanged)
  // The backdrop's folder option: the folder's name in quotes, or an invitation to choose one.
  Q_PROPERTY(QString backdropFolderTitle READ backdropFolderTitle NOTIFY backdropFolderChanged)
  // The folder panel that choosing the custom destination opened is still open: the radio
  // group shows that choice while the results still go where they went.
  Q_PROPERTY(bool choosingCustomFolder READ choosingCustomFolder NOTIFY choosingCustomFolderChanged)

 public:
  SettingsPanel(AppModel* model, Wallpapers* wallpapers, QObject* parent = nullptr);

  QString savedTotal() const;
  QString customFolderTitle() const;
  QString customFolderPath() const;
  QString watchFolderPath() const;
  QString backdropFolderTitle() const;
  bool choosingCustomFolder() const { return m_choosingCustomFolder; }

  // Called whenever the model's useCustomFolder changes. Custom without a folder is not a
  // destination: the folder panel opens, and unless it ends with a folder the choice goes back
  // to the "Resized" subfolder.
  Q_INVOKABLE void followDestinationChoice();
  // The backdrop's source as picked in the radio group ("landscapes" or "folder"). The folder
  // option without a folder opens the folder panel instead, which switches the source only
  // when a folder is chosen; picking the source in use changes nothing.
  Q_INVOKABLE void chooseBackdropSource(const QString& source);

 Q_SIGNALS:
  void savedTotalChanged();
  void customFolderChanged();
  void watchFolderChanged();
  void backdropFolderChanged();
  void choosingCustomFolderChanged();

 private:
  void setChoosingCustomFolder(bool choosing);

  QPointer<AppModel> m_model;
  QPointer<Wallpapers> m_wallpapers;
  bool m_choosingCustomFolder = false;
};
