// Nimbra's open panel: a window that browses the file system and lets the user choose photos
// and folders together (the system's file dialogs choose one kind or the other), or one folder.
// It serves the session model's panels (Platform::Dialogs) and is shown by ChooserWindow.qml.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

#include "PlatformServices.h"

// The entries of one folder: its subfolders, then the photos Nimbra accepts (only in a panel
// that chooses files), each group in the file manager's order; hidden entries are left out.
// Roles: name, path, isFolder, selected.
class FolderEntries final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FolderEntries)

 public:
  enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole, SelectedRole };
  struct Entry {
    QString name;
    QString path;
    bool isFolder = false;
  };

  explicit FolderEntries(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Lists `folder` as the rules above say; runs on any thread.
  static QList<Entry> list(const QString& folder, bool withPhotos);

  void reset(QList<Entry> entries);
  const QList<Entry>& entries() const { return m_entries; }
  bool isSelected(int row) const { return m_selected.contains(row); }
  QList<int> selectedRows() const;
  void setSelection(const QSet<int>& rows);

 private:
  QList<Entry> m_entries;
  QSet<int> m_selected;
};

class FileChooser final : public QObject, public Platform::Dialogs {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FileChooser)

  Q_PROPERTY(bool active READ active NOTIFY panelChanged)
  Q_PROPERTY(QString prompt READ prompt NOTIFY panelChanged)
  Q_PROPERTY(QString message READ message NOTIFY panelChanged)
  Q_PROPERTY(bool choosesFiles READ choosesFiles NOTIFY panelChanged)
  Q_PROPERTY(bool multiple READ multiple NOTIFY panelChanged)
  Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
  Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
  Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY folderChanged)
  Q_PROPERTY(FolderEntries* entries READ entries CONSTANT)
  // Where the sidebar leads: maps of "title", "path" and "symbol".
  Q_PROPERTY(QVariantList places READ places CONSTANT)
  // Whether the confirm button can be pressed now.
  Q_PROPERTY(bool canChoose READ canChoose NOTIFY selectionChanged)

 public:
  // `show` opens (or raises) the panel's window; it is called when a panel starts.
  explicit FileChooser(std::function<void()> show = {}, QObject* parent = nullptr);
  ~FileChooser() override;

  // The application's panel, shown by whatever `setShow` gives; the views reach it as the
  // singleton FileChooser.
  static FileChooser* shared();
  void setShow(std::function<void()> show) { m_show = std::move(show); }

  void choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) override;

  bool active() const { return bool(m_chosen); }
  QString prompt() const { return m_panel.prompt; }
  QString message() const { return m_panel.message; }
  bool choosesFiles() const { return m_panel.chooseFiles; }
  bool multiple() const { return m_panel.multiple; }
  QString folder() const { return m_folder; }
  QString folderName() const;
  bool canGoUp() const;
  bool loading() const { return m_loading; }
  FolderEntries* entries() { return &m_entries; }
  QVariantList places() const;
  bool canChoose() const;

  // Lists `folder` (a path) in place of the current one.
  Q_INVOKABLE void goTo(const QString& folder);
  Q_INVOKABLE void goUp();
  // A click on a row: alone, adding to the selection (Ctrl) or extending it (Shift).
  Q_INVOKABLE void select(int row, bool toggle = false, bool extend = false);
  // A double click or Return on a row: a folder opens, a photo is chosen.
  Q_INVOKABLE void activate(int row);
  // The confirm button: the selected entries, or, with nothing selected in a panel that
  // chooses folders, the folder on show.
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

 Q_SIGNALS:
  void panelChanged();
  void folderChanged();
  void selectionChanged();

 private:
  void finish(const QList<QUrl>& chosen);

  std::function<void()> m_show;
  Panel m_panel;
  std::function<void(const QList<QUrl>&)> m_chosen;
  QString m_folder;
  QString m_lastFolder;
  bool m_loading = false;
  int m_listing = 0;  // the latest listing asked for; older ones are dropped
  int m_anchor = -1;  // where a Shift-click extends from
  FolderEntries m_entries;
  QThreadPool m_lister;
};

// The application's panel as the QML singleton `FileChooser`.
struct FileChooserForeign {
  Q_GADGET
  QML_FOREIGN(FileChooser)
  QML_NAMED_ELEMENT(FileChooser)
  QML_SINGLETON

 public:
  static FileChooser* create(QQmlEngine*, QJSEngine*) {
    FileChooser* chooser = FileChooser::shared();
    QJSEngine::setObjectOwnership(chooser, QJSEngine::CppOwnership);
    return chooser;
  }
};
