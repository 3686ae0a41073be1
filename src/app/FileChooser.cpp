/*
 * Drives the open panel. FolderEntries holds one folder's rows (folders first, then supported
 * photos, each group in file-manager order), a set of selected rows and one current row.
 * FileChooser moves between folders, lists each one on a single background thread, and turns the
 * selection into chosen URLs. choose opens a panel and stores its callback; finish or cancel
 * clears it, so only one request is ever pending. Each listing carries a number, and a result is
 * dropped if a newer listing has started. A folder watcher and place changes trigger a relist
 * after 300 ms, which keeps the selection and current row by path.
 */
#include "FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "ChooserPreviews.h"
#include "FinderOrder.h"
#include "Paths.h"
#include "SizeText.h"
#include "Vocabulary.h"

int FolderEntries::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_entries.size());
}

// Selected and current are answered per row from the model's own state, so the view needs no
// separate selection model. Folders have no size and no preview.
QVariant FolderEntries::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_entries.size()) return {};
  const Entry& entry = m_entries.at(index.row());
  switch (role) {
    case NameRole:
      return entry.name;
    case PathRole:
      return entry.path;
    case IsFolderRole:
      return entry.isFolder;
    case SizeRole:
      return entry.isFolder ? QString() : fileSizeString(entry.bytes);
    case PreviewRole:
      return entry.isFolder ? QString() : ChooserPreviews::source(entry.path);
    case SelectedRole:
      return m_selected.contains(index.row());
    case CurrentRole:
      return index.row() == m_current;
    default:
      return {};
  }
}

QHash<int, QByteArray> FolderEntries::roleNames() const {
  return {{NameRole, "name"},      {PathRole, "path"},       {IsFolderRole, "isFolder"},
          {SizeRole, "size"},      {PreviewRole, "preview"}, {SelectedRole, "selected"},
          {CurrentRole, "current"}};
}

// Runs on the lister thread: it only reads the file system and returns a plain value. Each photo
// is kept with its size, keyed by path, so the size is still found after the paths are sorted.
// Readable subfolders are always listed; photos only when withPhotos is set.
FolderEntries::Listing FolderEntries::list(const QString& folder, bool withPhotos) {
  const QDir dir(folder);
  Listing listing;
  listing.readable = dir.isReadable();
  QStringList folders;
  QHash<QString, qint64> photos;
  for (const QFileInfo& info : dir.entryInfoList(
           QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Readable, QDir::Unsorted)) {
    if (info.isDir()) {
      folders.append(info.absoluteFilePath());
    } else if (withPhotos && info.isFile() &&
               JXLConverter::isSupported(toFsPath(info.fileName()))) {
      photos.insert(info.absoluteFilePath(), info.size());
    }
  }
  QStringList photoPaths = photos.keys();
  Platform::sortInFinderOrder(folders);
  Platform::sortInFinderOrder(photoPaths);
  listing.entries.reserve(folders.size() + photoPaths.size());
  for (const QString& path : std::as_const(folders))
    listing.entries.append({QFileInfo(path).fileName(), path, true, 0});
  for (const QString& path : std::as_const(photoPaths))
    listing.entries.append({QFileInfo(path).fileName(), path, false, photos.value(path)});
  return listing;
}

// The selection and current row are cleared, because the old list's row numbers mean nothing in
// the new one.
void FolderEntries::reset(QList<Entry> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  m_selected.clear();
  m_current = -1;
  endResetModel();
}

int FolderEntries::rowOf(const QString& path) const {
  for (int row = 0; row < m_entries.size(); ++row) {
    if (m_entries.at(row).path == path) return row;
  }
  return -1;
}

QList<int> FolderEntries::selectedRows() const {
  QList<int> rows(m_selected.begin(), m_selected.end());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FolderEntries::setSelection(const QSet<int>& rows) {
  // Only rows whose state flips are signalled. For example, going from {1,2} to {2,3} repaints
  // rows 1 and 3.
  const QSet<int> changed = (m_selected - rows) + (rows - m_selected);
  m_selected = rows;
  for (const int row : changed) emit dataChanged(index(row), index(row), {SelectedRole});
}

void FolderEntries::setCurrent(int row) {
  if (row == m_current) return;
  const int before = m_current;
  m_current = row;
  // Both the old and the new current row are repainted; -1 means none and is skipped.
  for (const int changed : {before, row}) {
    if (changed >= 0) emit dataChanged(index(changed), index(changed), {CurrentRole});
  }
}

FileChooser::FileChooser(std::function<void()> show, Platform::DesktopPlaces::Roots roots,
                         QObject* parent)
    : QObject(parent), m_show(std::move(show)), m_home(roots.home), m_places(std::move(roots)) {
  // With one thread, listings run in the order they were started, and the listing number still
  // discards all but the newest.
  m_lister.setMaxThreadCount(1);
  m_relist.setSingleShot(true);
  // The timer is single-shot and restarted on each change, so a burst of changes, such as many
  // files copied in, relists once after it settles.
  m_relist.setInterval(300);
  connect(&m_relist, &QTimer::timeout, this, [this] {
    if (active()) list(true);
  });
  connect(&m_folderWatch, &QFileSystemWatcher::directoryChanged, &m_relist,
          qOverload<>(&QTimer::start));
  // A card taken out while its folder is on show.
  connect(&m_places, &Platform::DesktopPlaces::placesChanged, &m_relist,
          qOverload<>(&QTimer::start));
}

FileChooser::~FileChooser() {
  // Queued listings are dropped and a running one is waited for, because the job uses this
  // chooser.
  m_lister.clear();
  m_lister.waitForDone();
}

void FileChooser::setRemembered(const QString& folder, std::function<void(const QString&)> keep) {
  m_lastFolder = folder;
  m_keepLastFolder = std::move(keep);
}

QString FileChooser::startFolder() const {
  // The order of preference is the remembered folder, then Pictures when it exists and differs
  // from home, then home.
  if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()) return m_lastFolder;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (pictures != m_home && QFileInfo(pictures).isDir()) return pictures;
  return m_home;
}

void FileChooser::choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) {
  // One panel at a time: a second request while one is open only brings it back, and ends
  // as cancelled for whoever asked.
  if (m_chosen) {
    if (panel.cancelled) panel.cancelled();
  } else {
    m_panel = panel;
    m_chosen = std::move(chosen);
    emit panelChanged();
    // Network shares and cameras do not say when they come and go.
    m_places.refresh();
    goTo(startFolder());
  }
  // The window is shown both for a new panel and for a repeated request.
  if (m_show) m_show();
}

QString FileChooser::folderName() const {
  const QString name = QFileInfo(m_folder).fileName();
  // The root's file name is empty, so the whole path is shown instead.
  return name.isEmpty() ? m_folder : name;
}

bool FileChooser::canGoUp() const { return !m_folder.isEmpty() && !QDir(m_folder).isRoot(); }

bool FileChooser::canChoose() const {
  if (!active()) return false;
  const QList<int> rows = m_entries.selectedRows();
  // With nothing selected, a panel that chooses folders chooses the folder on show, and a
  // files-only panel cannot choose.
  if (rows.isEmpty()) return m_panel.chooseFolders && !m_folder.isEmpty();
  // Every selected row must be of a kind the panel accepts; one folder in a files-only panel
  // blocks the choice.
  return std::all_of(rows.begin(), rows.end(), [this](int row) {
    const bool isFolder = m_entries.entries().at(row).isFolder;
    return isFolder ? m_panel.chooseFolders : m_panel.chooseFiles;
  });
}

void FileChooser::goTo(const QString& folder, const QString& selecting) {
  const QString clean = QDir::cleanPath(folder);
  if (!QFileInfo(clean).isDir()) return;
  // The watcher only ever holds the folder on show.
  if (!m_folderWatch.directories().isEmpty())
    m_folderWatch.removePaths(m_folderWatch.directories());
  m_folder = clean;
  m_folderWatch.addPath(clean);
  m_loading = true;
  m_problem.clear();
  m_anchor = -1;
  // This path is selected once the listing arrives; goUp, openPath and createFolder use it to
  // point at a row that is not listed yet.
  m_selecting = selecting;
  // The old rows are cleared at once, so nothing from the previous folder can be chosen while the
  // new one loads.
  m_entries.reset({});
  emit folderChanged();
  emit selectionChanged();
  list(false);
}

void FileChooser::list(bool keep) {
  if (m_folder.isEmpty()) return;
  if (!QFileInfo(m_folder).isDir()) {
    // The folder went away (a card taken out, a folder deleted).
    if (active()) goTo(startFolder());
    return;
  }
  QStringList selected;
  QString current;
  // On a relist of the same folder, the selection and current row are remembered by path, because
  // rows may shift.
  if (keep) {
    for (const int row : m_entries.selectedRows())
      selected.append(m_entries.entries().at(row).path);
    if (m_entries.current() >= 0) current = m_entries.entries().at(m_entries.current()).path;
  }
  // A folder of thousands of files on a slow drive is listed off the main thread.
  const int listing = ++m_listing;
  const QString folder = m_folder;
  const bool withPhotos = m_panel.chooseFiles;
  // The job works on copies of the folder, the selections and the number; only the queued reply,
  // back on the main thread, touches the chooser's fields.
  m_lister.start([this, folder, withPhotos, listing, selected, current] {
    FolderEntries::Listing result = FolderEntries::list(folder, withPhotos);
    QMetaObject::invokeMethod(
        this,
        [this, result = std::move(result), listing, selected, current]() mutable {
          if (listing != m_listing) return;
          m_loading = false;
          // An unreadable folder gets a message, and its empty listing is still applied.
          m_problem = result.readable ? QString() : tr("Não tem permissão para abrir esta pasta.");
          // A change that left the list as it was (a file of another kind, a photo's dates)
          // leaves the rows, their pictures and the scrolling alone.
          if (result.entries != m_entries.entries()) {
            m_entries.reset(std::move(result.entries));
            QSet<int> rows;
            for (const QString& path : selected) {
              if (const int row = m_entries.rowOf(path); row >= 0) rows.insert(row);
            }
            m_entries.setSelection(rows);
            m_entries.setCurrent(m_entries.rowOf(current));
          }
          // An anchor past the end of the new list is forgotten, so a shift-extend cannot reach
          // rows that no longer exist.
          if (m_anchor >= m_entries.rowCount()) m_anchor = -1;
          // std::exchange uses the pending path up, so a later relist does not select it again.
          // select also moves the anchor and the current row.
          if (const int row = m_entries.rowOf(std::exchange(m_selecting, {})); row >= 0)
            select(row);
          emit folderChanged();
          emit selectionChanged();
        },
        Qt::QueuedConnection);
  });
}

void FileChooser::goUp() {
  // Back in the parent, the folder just left is selected, as in a file manager.
  if (!canGoUp()) return;
  const QString left = m_folder;
  // For example, leaving "/home/u/Photos" goes to "/home/u" with "/home/u/Photos" selected.
  goTo(QFileInfo(left).absolutePath(), left);
}

QString FileChooser::expand(const QString& typed) const {
  // "~" and "~/…" expand against home, and other relative text against the folder on show: "a/b"
  // in "/home/u" gives "/home/u/a/b".
  if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
    return m_home + typed.mid(1);
  if (!QDir::isAbsolutePath(typed)) return m_folder + QLatin1Char('/') + typed;
  return typed;
}

bool FileChooser::openPath(const QString& typed) {
  const QString path = QDir::cleanPath(expand(typed));
  const QFileInfo info(path);
  if (info.isDir()) {
    goTo(path);
    return true;
  }
  // A typed photo is only selected in its folder, not chosen, so the user still confirms it.
  if (!info.isFile() || !m_panel.chooseFiles ||
      !JXLConverter::isSupported(toFsPath(info.fileName())))
    return false;
  goTo(info.absolutePath(), path);
  return true;
}

QString FileChooser::createFolder(const QString& typed) {
  const QString name = typed.trimmed();
  // An empty result means the folder was made; it is also returned when this panel cannot create
  // folders. Any other result is the message to show.
  if (!m_panel.canCreateFolders || m_folder.isEmpty()) return {};
  if (name.isEmpty()) return tr("Escreva o nome da pasta.");
  if (name.contains(QLatin1Char('/'))) return tr("O nome não pode ter “/”.");
  // Such a folder would be hidden from the list it is made in.
  if (name.startsWith(QLatin1Char('.'))) return tr("O nome não pode começar por um ponto.");
  const QString path = m_folder + QLatin1Char('/') + name;
  if (QFileInfo::exists(path)) {
    //: %1 is the name typed for the new folder
    return tr("Já existe “%1” nesta pasta.").arg(name);
  }
  if (!QDir(m_folder).mkdir(name)) return tr("Não foi possível criar a pasta aqui.");
  // Relisting the same folder selects the new folder once it appears.
  goTo(m_folder, path);
  return {};
}

QString FileChooser::complete(const QString& typed) const {
  const QString path = expand(typed);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // The text is split at its last slash: "/home/u/Ph" gives the folder "/home/u/" and the start
  // "Ph".
  const QString folder = path.left(slash + 1);
  const QString start = path.mid(slash + 1);
  QStringList names;
  bool onlyFolder = false;
  for (const QFileInfo& info :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
    const bool photo = m_panel.chooseFiles && JXLConverter::isSupported(toFsPath(info.fileName()));
    // Only folders, plus photos when files can be chosen, are offered. Matching is case-sensitive.
    if (!info.fileName().startsWith(start) || !(info.isDir() || photo)) continue;
    names.append(info.fileName());
    onlyFolder = info.isDir();
  }
  if (names.isEmpty()) return typed;
  QString common = names.first();
  // This finds the longest prefix shared by all matches: "Photos" and "Phone" give "Pho", so "Ph"
  // completes to "Pho".
  for (const QString& name : std::as_const(names)) {
    qsizetype same = 0;
    while (same < common.size() && same < name.size() && common[same] == name[same]) ++same;
    common.truncate(same);
  }
  // Only the part past what was typed is appended, so the user's own text, "~" included, stays as
  // typed.
  QString completed = typed + common.mid(start.size());
  // A single folder match gets a trailing slash, so the next completion looks inside it.
  // onlyFolder describes the last match, which here is the only one.
  if (names.size() == 1 && onlyFolder) completed += QLatin1Char('/');
  return completed;
}

void FileChooser::select(int row, bool toggle, bool extend) {
  if (row < 0 || row >= m_entries.rowCount()) return;
  QSet<int> rows;
  // Shift extends from the anchor to the row and leaves the anchor where it is. A toggle flips one
  // row and moves the anchor there. Otherwise a single row is selected. In a single-choice panel,
  // both modifiers fall back to the single-row case.
  if (m_panel.multiple && extend && m_anchor >= 0) {
    for (int r = std::min(m_anchor, row); r <= std::max(m_anchor, row); ++r) rows.insert(r);
  } else if (m_panel.multiple && toggle) {
    const QList<int> current = m_entries.selectedRows();
    rows = QSet<int>(current.begin(), current.end());
    if (!rows.remove(row)) rows.insert(row);
    m_anchor = row;
  } else {
    rows.insert(row);
    m_anchor = row;
  }
  m_entries.setSelection(rows);
  m_entries.setCurrent(row);
  emit selectionChanged();
}

void FileChooser::moveCurrent(int row, bool extend, bool keepSelection) {
  if (m_entries.rowCount() == 0) return;
  row = std::clamp(row, 0, m_entries.rowCount() - 1);
  // Only the current row moves; the selection stays as it is.
  if (keepSelection && m_panel.multiple) {
    m_entries.setCurrent(row);
    emit selectionChanged();
    return;
  }
  // With no anchor yet, extending starts from the current row, or from row 0 when there is none.
  if (extend && m_anchor < 0) m_anchor = std::max(m_entries.current(), 0);
  select(row, false, extend);
}

void FileChooser::toggleCurrent() {
  if (m_entries.current() >= 0) select(m_entries.current(), true);
}

void FileChooser::selectAll() {
  if (!m_panel.multiple || m_entries.rowCount() == 0) return;
  QSet<int> rows;
  for (int row = 0; row < m_entries.rowCount(); ++row) rows.insert(row);
  m_entries.setSelection(rows);
  emit selectionChanged();
}

void FileChooser::typeAhead(const QString& text) {
  if (text.isEmpty()) return;
  // Keystrokes more than a second apart start a new search; keystrokes within a second add up, so
  // "p" then "h" looks for the first name starting with "ph", in any case.
  if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > 1000) m_typed.clear();
  m_sinceTyped.start();
  m_typed += text;
  const QList<FolderEntries::Entry>& entries = m_entries.entries();
  for (int row = 0; row < entries.size(); ++row) {
    // The first match in row order wins, and folders come first.
    if (entries.at(row).name.startsWith(m_typed, Qt::CaseInsensitive)) return select(row);
  }
}

void FileChooser::activate(int row) {
  if (row < 0 || row >= m_entries.rowCount()) return;
  const FolderEntries::Entry entry = m_entries.entries().at(row);
  if (entry.isFolder) {
    goTo(entry.path);
  } else if (m_panel.chooseFiles) {
    // Activating a photo chooses it alone, whatever else is selected; in a panel that does not
    // choose files, nothing happens.
    finish({QUrl::fromLocalFile(entry.path)});
  }
}

void FileChooser::activateCurrent() {
  const int row = m_entries.current();
  // A current folder is opened rather than chosen, even when rows are selected.
  if (row >= 0 && m_entries.entries().at(row).isFolder)
    return goTo(m_entries.entries().at(row).path);
  confirm();
}

void FileChooser::confirm() {
  if (!canChoose()) return;
  QList<QUrl> urls;
  const QList<int> rows = m_entries.selectedRows();
  for (const int row : rows) urls.append(QUrl::fromLocalFile(m_entries.entries().at(row).path));
  // Nothing selected, which canChoose allows only in folder panels, means the folder on show is
  // the choice.
  if (urls.isEmpty()) urls.append(QUrl::fromLocalFile(m_folder));
  finish(urls);
}

void FileChooser::cancel() {
  if (!m_chosen) return;
  m_chosen = nullptr;
  // Both callbacks are cleared before the cancel callback runs, so a callback that calls choose
  // again finds no panel pending.
  const auto cancelled = std::exchange(m_panel.cancelled, nullptr);
  emit panelChanged();
  emit selectionChanged();
  if (cancelled) cancelled();
}

void FileChooser::finish(const QList<QUrl>& chosen) {
  // The callback is taken out and m_chosen is cleared before it runs, and the folder is remembered
  // for the next startFolder.
  auto done = std::move(m_chosen);
  m_chosen = nullptr;
  m_lastFolder = m_folder;
  if (m_keepLastFolder) m_keepLastFolder(m_folder);
  emit panelChanged();
  emit selectionChanged();
  if (done) done(chosen);
}
