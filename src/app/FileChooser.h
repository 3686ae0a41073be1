// Nimbra's open panel: a window that browses the file system and lets the user choose photos
// and folders together (the system's file dialogs choose one kind or the other), or one folder.
// It serves the session model's panels (Platform::Dialogs) and is shown by ChooserWindow.qml.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "AppContext.h"
#include "DesktopPlaces.h"
#include "PlatformServices.h"

// The entries of one folder: its subfolders, then the photos Nimbra accepts (only in a panel
// that chooses files), each group in the file manager's order; hidden entries are left out.
// Roles: name, path, isFolder, size (a photo's, as the user reads it), preview (the address of
// a photo's small picture), selected, current (the row the keyboard is on).
class FolderEntries final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FolderEntries)

 public:
  enum Role {
    NameRole = Qt::UserRole + 1,
    PathRole,
    IsFolderRole,
    SizeRole,
    PreviewRole,
    SelectedRole,
    CurrentRole
  };
  struct Entry {
    QString name;
    QString path;
    bool isFolder = false;
    qint64 bytes = 0;
    bool operator==(const Entry&) const = default;
  };
  struct Listing {
    QList<Entry> entries;
    bool readable = true;  // false: the folder could not be opened
  };

  explicit FolderEntries(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Lists `folder` as the rules above say; runs on any thread.
  static Listing list(const QString& folder, bool withPhotos);

  void reset(QList<Entry> entries);
  const QList<Entry>& entries() const { return m_entries; }
  int rowOf(const QString& path) const;
  bool isSelected(int row) const { return m_selected.contains(row); }
  QList<int> selectedRows() const;
  void setSelection(const QSet<int>& rows);
  int current() const { return m_current; }
  void setCurrent(int row);

 private:
  QList<Entry> m_entries;
  QSet<int> m_selected;
  int m_current = -1;
};

class FileChooser final : public QObject, public Platform::Dialogs {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FileChooser)

  Q_PROPERTY(bool active READ active NOTIFY panelChanged)
  Q_PROPERTY(QString prompt READ prompt NOTIFY panelChanged)
  Q_PROPERTY(QString message READ message NOTIFY panelChanged)
  Q_PROPERTY(bool choosesFiles READ choosesFiles NOTIFY panelChanged)
  Q_PROPERTY(bool multiple READ multiple NOTIFY panelChanged)
  Q_PROPERTY(bool canCreateFolders READ canCreateFolders NOTIFY panelChanged)
  Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
  Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
  Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY folderChanged)
  // Why the folder on show lists nothing when it could not be opened; empty otherwise.
  Q_PROPERTY(QString problem READ problem NOTIFY folderChanged)
  Q_PROPERTY(FolderEntries* entries READ entries CONSTANT)
  // Where the sidebar leads (Platform::DesktopPlaces).
  Q_PROPERTY(QAbstractItemModel* places READ places CONSTANT)
  Q_PROPERTY(int currentRow READ currentRow NOTIFY selectionChanged)
  // Whether the confirm button can be pressed now.
  Q_PROPERTY(bool canChoose READ canChoose NOTIFY selectionChanged)

 public:
  // `show` opens (or raises) the panel's window; it is called when a panel starts.
  explicit FileChooser(
      std::function<void()> show = {},
      Platform::DesktopPlaces::Roots roots = Platform::DesktopPlaces::Roots::ofThisUser(),
      QObject* parent = nullptr);
  ~FileChooser() override;

  // The panel is shown by whatever `setShow` gives; the views reach the application's panel as
  // the singleton FileChooser.
  void setShow(std::function<void()> show) { m_show = std::move(show); }
  // The folder the last panel ended in, and where to keep the next one's, so that a panel
  // opens where the one before was left, also after a restart.
  void setRemembered(const QString& folder, std::function<void(const QString&)> keep);

  void choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) override;

  bool active() const { return bool(m_chosen); }
  QString prompt() const { return m_panel.prompt; }
  QString message() const { return m_panel.message; }
  bool choosesFiles() const { return m_panel.chooseFiles; }
  bool multiple() const { return m_panel.multiple; }
  bool canCreateFolders() const { return m_panel.canCreateFolders; }
  QString folder() const { return m_folder; }
  QString folderName() const;
  bool canGoUp() const;
  bool loading() const { return m_loading; }
  QString problem() const { return m_problem; }
  FolderEntries* entries() { return &m_entries; }
  Platform::DesktopPlaces* places() { return &m_places; }
  int currentRow() const { return m_entries.current(); }
  bool canChoose() const;

  // Lists `folder` (a path) in place of the current one, with `selecting` (one of its
  // entries) selected once it is listed.
  Q_INVOKABLE void goTo(const QString& folder, const QString& selecting = {});
  Q_INVOKABLE void goUp();
  // What the user typed in the path field: a folder (absolute, from "~", or inside the folder
  // on show) opens; a photo opens its folder with the photo selected. False when nothing that
  // can be opened is there.
  Q_INVOKABLE bool openPath(const QString& typed);
  // "Nova pasta": makes a folder of that name in the folder on show and selects it. Returns
  // why it could not, or nothing.
  Q_INVOKABLE QString createFolder(const QString& name);
  // Tab in the path field: `typed` completed as far as the names it can stand for agree, with
  // a slash after a folder that is the only one.
  Q_INVOKABLE QString complete(const QString& typed) const;
  // A click on a row: alone, adding to the selection (Ctrl) or extending it (Shift).
  Q_INVOKABLE void select(int row, bool toggle = false, bool extend = false);
  // The keyboard moving to `row` (clamped to the list): alone it selects that row, with Shift
  // it extends the selection from where it started, with Ctrl it leaves the selection alone.
  Q_INVOKABLE void moveCurrent(int row, bool extend = false, bool keepSelection = false);
  // Ctrl+Space: the row the keyboard is on joins or leaves the selection.
  Q_INVOKABLE void toggleCurrent();
  Q_INVOKABLE void selectAll();
  // Letters typed over the list: the first entry whose name starts with what was typed in the
  // last second.
  Q_INVOKABLE void typeAhead(const QString& text);
  // A double click on a row: a folder opens, a photo is chosen.
  Q_INVOKABLE void activate(int row);
  // Enter: the folder the keyboard is on opens; otherwise the selection is chosen.
  Q_INVOKABLE void activateCurrent();
  // The confirm button: the selected entries, or, with nothing selected in a panel that
  // chooses folders, the folder on show.
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

 Q_SIGNALS:
  void panelChanged();
  void folderChanged();
  void selectionChanged();

 private:
  // Lists the folder on show again; `keep` keeps the selection and the keyboard's row by path.
  void list(bool keep);
  QString startFolder() const;
  // What the path field's text names: "~" is the home folder, and a relative path starts in
  // the folder on show.
  QString expand(const QString& typed) const;
  void finish(const QList<QUrl>& chosen);

  std::function<void()> m_show;
  Panel m_panel;
  std::function<void(const QList<QUrl>&)> m_chosen;
  QString m_folder;
  QString m_lastFolder;
  std::function<void(const QString&)> m_keepLastFolder;
  QString m_home;
  bool m_loading = false;
  QString m_problem;
  QString m_selecting;  // the entry goTo selects once listed
  int m_listing = 0;    // the latest listing asked for; older ones are dropped
  int m_anchor = -1;    // where a Shift-click extends from
  QString m_typed;      // what type-ahead has gathered
  QElapsedTimer m_sinceTyped;
  FolderEntries m_entries;
  Platform::DesktopPlaces m_places;
  QFileSystemWatcher m_folderWatch;  // the folder on show, listed again when it changes
  QTimer m_relist;
  QThreadPool m_lister;
};

// The application's panel as the QML singleton `FileChooser`: the one of the engine's context.
struct FileChooserForeign {
  Q_GADGET
  QML_FOREIGN(FileChooser)
  QML_NAMED_ELEMENT(FileChooser)
  QML_SINGLETON

 public:
  static FileChooser* create(QQmlEngine* engine, QJSEngine*) {
    auto* chooser = qobject_cast<FileChooser*>(AppContext::of(engine).chooser);
    QJSEngine::setObjectOwnership(chooser, QJSEngine::CppOwnership);
    return chooser;
  }
};
