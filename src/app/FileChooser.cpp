#include "FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

#include "FinderOrder.h"
#include "Paths.h"
#include "Vocabulary.h"

int FolderEntries::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_entries.size());
}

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
    case SelectedRole:
      return m_selected.contains(index.row());
    default:
      return {};
  }
}

QHash<int, QByteArray> FolderEntries::roleNames() const {
  return {{NameRole, "name"}, {PathRole, "path"}, {IsFolderRole, "isFolder"}, {SelectedRole, "selected"}};
}

QList<FolderEntries::Entry> FolderEntries::list(const QString& folder, bool withPhotos) {
  const QDir dir(folder);
  QStringList folders;
  QStringList photos;
  for (const QFileInfo& info :
       dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Readable, QDir::Unsorted)) {
    if (info.isDir()) {
      folders.append(info.absoluteFilePath());
    } else if (withPhotos && JXLConverter::isSupported(toFsPath(info.fileName()))) {
      photos.append(info.absoluteFilePath());
    }
  }
  Platform::sortInFinderOrder(folders);
  Platform::sortInFinderOrder(photos);
  QList<Entry> entries;
  entries.reserve(folders.size() + photos.size());
  for (const QString& path : std::as_const(folders))
    entries.append({QFileInfo(path).fileName(), path, true});
  for (const QString& path : std::as_const(photos))
    entries.append({QFileInfo(path).fileName(), path, false});
  return entries;
}

void FolderEntries::reset(QList<Entry> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  m_selected.clear();
  endResetModel();
}

QList<int> FolderEntries::selectedRows() const {
  QList<int> rows(m_selected.begin(), m_selected.end());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FolderEntries::setSelection(const QSet<int>& rows) {
  const QSet<int> changed = (m_selected - rows) + (rows - m_selected);
  m_selected = rows;
  for (const int row : changed) emit dataChanged(index(row), index(row), {SelectedRole});
}

namespace {

QString standardFolder(QStandardPaths::StandardLocation location) {
  const QString path = QStandardPaths::writableLocation(location);
  return QFileInfo(path).isDir() ? path : QString();
}

}  // namespace

FileChooser::FileChooser(std::function<void()> show, QObject* parent)
    : QObject(parent), m_show(std::move(show)) {
  m_lister.setMaxThreadCount(1);
}

FileChooser* FileChooser::shared() {
  static FileChooser* const chooser = new FileChooser;
  return chooser;
}

FileChooser::~FileChooser() {
  m_lister.clear();
  m_lister.waitForDone();
}

void FileChooser::choose(const Panel& panel, std::function<void(const QList<QUrl>&)> chosen) {
  // One panel at a time: a second request while one is open only brings it back.
  if (!m_chosen) {
    m_panel = panel;
    m_chosen = std::move(chosen);
    emit panelChanged();
    const QString pictures = standardFolder(QStandardPaths::PicturesLocation);
    goTo(!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir() ? m_lastFolder
         : !pictures.isEmpty()                                         ? pictures
                                                                       : QDir::homePath());
  }
  if (m_show) m_show();
}

QString FileChooser::folderName() const {
  const QString name = QFileInfo(m_folder).fileName();
  return name.isEmpty() ? m_folder : name;
}

bool FileChooser::canGoUp() const { return !m_folder.isEmpty() && !QDir(m_folder).isRoot(); }

QVariantList FileChooser::places() const {
  QVariantList list;
  auto add = [&list](const QString& title, const QString& path, const char* symbol) {
    if (!path.isEmpty())
      list.append(QVariantMap{{QStringLiteral("title"), title},
                              {QStringLiteral("path"), path},
                              {QStringLiteral("symbol"), QString::fromLatin1(symbol)}});
  };
  add(tr("Pasta pessoal"), QDir::homePath(), "house");
  add(tr("Imagens"), standardFolder(QStandardPaths::PicturesLocation), "photo");
  add(tr("Ambiente de trabalho"), standardFolder(QStandardPaths::DesktopLocation), "desktopcomputer");
  add(tr("Transferências"), standardFolder(QStandardPaths::DownloadLocation), "arrow.down.circle");
  // Drives the desktop mounted for the user (cards, USB drives).
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (!volume.isValid() || !volume.isReady()) continue;
    if (!root.startsWith(QLatin1String("/media/")) && !root.startsWith(QLatin1String("/run/media/")))
      continue;
    add(volume.displayName(), root, "externaldrive");
  }
  return list;
}

bool FileChooser::canChoose() const {
  if (!active()) return false;
  const QList<int> rows = m_entries.selectedRows();
  if (rows.isEmpty()) return m_panel.chooseFolders && !m_folder.isEmpty();
  return std::all_of(rows.begin(), rows.end(), [this](int row) {
    const bool isFolder = m_entries.entries().at(row).isFolder;
    return isFolder ? m_panel.chooseFolders : m_panel.chooseFiles;
  });
}

void FileChooser::goTo(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  if (!QFileInfo(clean).isDir()) return;
  m_folder = clean;
  m_loading = true;
  m_anchor = -1;
  m_entries.reset({});
  emit folderChanged();
  emit selectionChanged();
  // A folder of thousands of files on a slow drive is listed off the main thread.
  const int listing = ++m_listing;
  const bool withPhotos = m_panel.chooseFiles;
  m_lister.start([this, clean, withPhotos, listing] {
    QList<FolderEntries::Entry> entries = FolderEntries::list(clean, withPhotos);
    QMetaObject::invokeMethod(
        this,
        [this, entries = std::move(entries), listing]() mutable {
          if (listing != m_listing) return;
          m_loading = false;
          m_entries.reset(std::move(entries));
          emit folderChanged();
          emit selectionChanged();
        },
        Qt::QueuedConnection);
  });
}

void FileChooser::goUp() {
  if (canGoUp()) goTo(QFileInfo(m_folder).absolutePath());
}

void FileChooser::select(int row, bool toggle, bool extend) {
  if (row < 0 || row >= m_entries.rowCount()) return;
  QSet<int> rows;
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
  emit selectionChanged();
}

void FileChooser::activate(int row) {
  if (row < 0 || row >= m_entries.rowCount()) return;
  const FolderEntries::Entry entry = m_entries.entries().at(row);
  if (entry.isFolder) {
    goTo(entry.path);
  } else if (m_panel.chooseFiles) {
    finish({QUrl::fromLocalFile(entry.path)});
  }
}

void FileChooser::confirm() {
  if (!canChoose()) return;
  QList<QUrl> urls;
  const QList<int> rows = m_entries.selectedRows();
  for (const int row : rows) urls.append(QUrl::fromLocalFile(m_entries.entries().at(row).path));
  if (urls.isEmpty()) urls.append(QUrl::fromLocalFile(m_folder));
  finish(urls);
}

void FileChooser::cancel() {
  if (!m_chosen) return;
  m_chosen = nullptr;
  emit panelChanged();
  emit selectionChanged();
}

void FileChooser::finish(const QList<QUrl>& chosen) {
  auto done = std::move(m_chosen);
  m_chosen = nullptr;
  m_lastFolder = m_folder;
  emit panelChanged();
  emit selectionChanged();
  if (done) done(chosen);
}
