/*
 * Builds the file chooser sidebar's places as a list model: home, the user's picture, desktop,
 * download and document folders, GTK bookmarks, drives under the user's media folders, and GVfs
 * mounts split into cameras and network shares. read() assembles the whole list from the Roots
 * paths and skips any place whose path is already listed, so earlier entries win. Watches on the
 * config folders and the mount roots restart a 200 ms single-shot timer, so a burst of changes
 * leads to one refresh. That refresh re-watches, rereads everything, and resets the model only
 * when the list differs.
 */
#include "DesktopPlaces.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "FinderOrder.h"

namespace Platform {

namespace {

// USER from the environment first, then the password entry of the real user id; empty when neither
// gives a name, which leaves no mount roots.
QString userName() {
  const QString fromEnvironment = qEnvironmentVariable("USER");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  const passwd* entry = getpwuid(getuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// An empty path is never a folder, so an empty result from gvfsFolder or readUserDirs is rejected
// here.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// A folder's own name; the root folder by its path.
QString nameOf(const QString& path) {
  // QFileInfo gives an empty file name for "/", so the root shows as "/".
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

// The user folders as xdg-user-dirs writes them: XDG_PICTURES_DIR="$HOME/Imagens", values in
// shell quoting, "$HOME" only at the start.
QHash<QString, QString> readUserDirs(const QString& file, const QString& home) {
  QHash<QString, QString> dirs;
  QFile input(file);
  // A missing or unreadable file yields an empty table, and every user folder then falls back to
  // its English name under home.
  if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) return dirs;
  while (!input.atEnd()) {
    const QString line = QString::fromUtf8(input.readLine()).trimmed();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // equals <= 0 skips lines with no '=' (index -1) and lines with nothing before it.
    if (line.startsWith(QLatin1Char('#')) || equals <= 0) continue;
    QString value = line.mid(equals + 1).trimmed();
    // Only values wrapped in double quotes are taken; a lone quote character is too short to
    // count.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
        !value.endsWith(QLatin1Char('"')))
      continue;
    value = value.mid(1, value.size() - 2);
    QString path;
    // A backslash drops itself and keeps the next character literally: "a\"b" becomes a"b; a
    // backslash at the very end is kept.
    for (qsizetype i = 0; i < value.size(); ++i) {
      if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) ++i;
      path.append(value[i]);
    }
    // $HOME expands only as a whole first component: "$HOME/Imagens" becomes home + "/Imagens",
    // while "$HOMEX/a" is not expanded and, being relative, is skipped.
    if (path.startsWith(QLatin1String("$HOME")) &&
        (path.size() == 5 || path[5] == QLatin1Char('/'))) {
      path = home + path.mid(5);
    } else if (!path.startsWith(QLatin1Char('/'))) {
      continue;
    }
    // The key is the text before '='; cleanPath drops doubled and trailing slashes so paths
    // compare equal to the home path.
    dirs.insert(line.left(equals).trimmed(), QDir::cleanPath(path));
  }
  return dirs;
}

// A folder GVfs mounted, by its name: "smb-share:server=nas,share=fotos",
// "gphoto2:host=Canon_Inc._Canon_Digital_Camera".
struct GvfsMount {
  QString path;
  QString type;
  QHash<QString, QString> keys;

  // "smb-share:server=nas,share=fotos" gives type smb-share with keys server=nas and share=fotos,
  // values percent-decoded. A name with no colon, or one starting with a colon, keeps an empty
  // type.
  static GvfsMount parse(const QString& folder, const QString& name) {
    GvfsMount mount{.path = folder + QLatin1Char('/') + name, .type = {}, .keys = {}};
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon <= 0) return mount;
    mount.type = name.left(colon);
    for (const QString& pair : name.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const qsizetype equals = pair.indexOf(QLatin1Char('='));
      // Pairs with nothing before '=' are skipped.
      if (equals <= 0) continue;
      mount.keys.insert(pair.left(equals),
                        QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
    }
    return mount;
  }
  bool isCamera() const {
    return type == QLatin1String("gphoto2") || type == QLatin1String("mtp") ||
           type == QLatin1String("afc");
  }
  // The host key is preferred and server is the fallback, so smb mounts and camera mounts share
  // one lookup.
  QString host() const {
    return keys.value(QStringLiteral("host"), keys.value(QStringLiteral("server")));
  }
};

QList<GvfsMount> gvfsMounts(const QString& folder) {
  QList<GvfsMount> mounts;
  if (folder.isEmpty()) return mounts;
  for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    GvfsMount mount = GvfsMount::parse(folder, name);
    // Entries without a type are not GVfs mounts and are dropped.
    if (!mount.type.isEmpty()) mounts.append(mount);
  }
  return mounts;
}

// The local folder of a bookmark to a network location, when GVfs has it mounted.
QString gvfsFolder(const QUrl& url, const QList<GvfsMount>& mounts) {
  // Finds a mounted GVfs folder for a network URL by turning the scheme into GVfs's type name and
  // matching host, share and user.
  const QString scheme = url.scheme();
  QString path = url.path();
  QString share;
  if (scheme == QLatin1String("smb")) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    share = parts.first();
    path = QLatin1Char('/') + parts.mid(1).join(QLatin1Char('/'));
  }
  // ssh is mounted as sftp and davs as dav; any other scheme must equal the mount type as is.
  const QString type = scheme == QLatin1String("smb")    ? QStringLiteral("smb-share")
                       : scheme == QLatin1String("ssh")  ? QStringLiteral("sftp")
                       : scheme == QLatin1String("davs") ? QStringLiteral("dav")
                                                         : scheme;
  for (const GvfsMount& mount : mounts) {
    if (mount.type != type || mount.host().compare(url.host(), Qt::CaseInsensitive) != 0) continue;
    if (!share.isEmpty() &&
        mount.keys.value(QStringLiteral("share")).compare(share, Qt::CaseInsensitive) != 0)
      continue;
    const QString user = mount.keys.value(QStringLiteral("user"));
    // Users are compared only when both the URL and the mount name one.
    if (!url.userName().isEmpty() && !user.isEmpty() && user != url.userName()) continue;
    const QString folder = QDir::cleanPath(mount.path + path);
    // The first matching mount whose folder exists wins; none gives an empty path.
    if (isFolder(folder)) return folder;
  }
  return {};
}

}  // namespace

// Mount roots follow /media/<user> and /run/media/<user>; without XDG_RUNTIME_DIR the GVfs root is
// empty and no GVfs mounts are read.
DesktopPlaces::Roots DesktopPlaces::Roots::ofThisUser() {
  const QString user = userName();
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return {
      .home = QDir::homePath(),
      .config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
      .mounts = user.isEmpty() ? QStringList()
                               : QStringList{QStringLiteral("/media/") + user,
                                             QStringLiteral("/run/media/") + user},
      .gvfs = runtime.isEmpty() ? QString() : runtime + QStringLiteral("/gvfs"),
  };
}

DesktopPlaces::DesktopPlaces(Roots roots, QObject* parent)
    : QAbstractListModel(parent), m_roots(std::move(roots)) {
  m_places = read(m_roots);
  m_settle.setSingleShot(true);
  m_settle.setInterval(200);
  connect(&m_settle, &QTimer::timeout, this, &DesktopPlaces::refresh);
  // Each change restarts the timer, so the refresh runs 200 ms after the last change.
  auto changed = [this] { m_settle.start(); };
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
  watch();
}

int DesktopPlaces::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : int(m_places.size());
}

QVariant DesktopPlaces::data(const QModelIndex& index, int role) const {
  // Guards stale or out-of-range indexes; invalid indexes, including negative rows, fail isValid.
  if (!index.isValid() || index.row() >= m_places.size()) return {};
  const Place& place = m_places.at(index.row());
  switch (role) {
    case TitleRole:
      return place.title;
    case PathRole:
      return place.path;
    case SymbolRole:
      return place.symbol;
    case SectionRole:
      return place.section;
    default:
      return {};
  }
}

// The names QML delegates use to read each role.
QHash<int, QByteArray> DesktopPlaces::roleNames() const {
  return {
      {TitleRole, "title"}, {PathRole, "path"}, {SymbolRole, "symbol"}, {SectionRole, "section"}};
}

void DesktopPlaces::refresh() {
  // A folder that appeared (the first drive's /media/$USER) is watched from now on.
  watch();
  QList<Place> places = read(m_roots);
  // An unchanged reread returns early, so views keep their state and placesChanged is not emitted.
  if (places == m_places) return;
  beginResetModel();
  m_places = std::move(places);
  endResetModel();
  emit placesChanged();
}

void DesktopPlaces::watch() {
  // Folders rather than files: the bookmarks and the user folders are replaced by renaming a
  // new file over them, which ends a watch on the old one. A folder that does not exist yet is
  // watched through the nearest one that does.
  QStringList folders{m_roots.config, m_roots.config + QStringLiteral("/gtk-3.0")};
  for (const QString& root : m_roots.mounts) {
    // Walks up until a folder exists: a missing /run/media/alice is watched through /run/media, or
    // /run. The loop stops once one slash is left, and the result is filtered below.
    QString folder = root;
    while (!isFolder(folder) && folder.count(QLatin1Char('/')) > 1)
      folder = QFileInfo(folder).absolutePath();
    folders.append(folder);
  }
  QStringList wanted;
  for (const QString& folder : std::as_const(folders)) {
    // Drops folders that still do not exist and duplicates, such as config given twice.
    if (isFolder(folder) && !wanted.contains(folder)) wanted.append(folder);
  }
  const QStringList watched = m_watcher.directories();
  // Compared as sets, so order does not matter; an unchanged set keeps the current watches
  // untouched.
  if (QSet<QString>(watched.begin(), watched.end()) == QSet<QString>(wanted.begin(), wanted.end()))
    return;
  // Replaces all watches at once rather than diffing them.
  if (!watched.isEmpty()) m_watcher.removePaths(watched);
  if (!wanted.isEmpty()) m_watcher.addPaths(wanted);
}

QList<DesktopPlaces::Place> DesktopPlaces::read(const Roots& roots) {
  QList<Place> places;
  // Appends only a path not yet listed, so a bookmark to Pictures stays under its user-folder
  // entry and section.
  auto add = [&places](Place place) {
    const bool known = std::any_of(places.begin(), places.end(),
                                   [&](const Place& other) { return other.path == place.path; });
    if (!known) places.append(std::move(place));
  };
  const QString home = QDir::cleanPath(roots.home);
  // Home comes first and has no section title.
  add({tr("Pasta pessoal"), home, QStringLiteral("house"), {}});

  // The user folders where photos are kept, each under the name it has on disk (the one the
  // user's language gave it); a user folder set to the home folder itself is switched off.
  const QHash<QString, QString> dirs =
      readUserDirs(roots.config + QStringLiteral("/user-dirs.dirs"), home);
  const struct {
    const char* key;
    const char* fallback;
    const char* symbol;
  } userFolders[] = {
      {"XDG_PICTURES_DIR", "Pictures", "photo"},
      {"XDG_DESKTOP_DIR", "Desktop", "desktopcomputer"},
      {"XDG_DOWNLOAD_DIR", "Downloads", "arrow.down.circle"},
      {"XDG_DOCUMENTS_DIR", "Documents", "doc.text"},
  };
  for (const auto& folder : userFolders) {
    // A key absent from the file falls back to the English folder name under home, as in
    // home/Pictures.
    const QString path = dirs.value(QLatin1String(folder.key),
                                    home + QLatin1Char('/') + QLatin1String(folder.fallback));
    if (path != home && isFolder(path))
      add({nameOf(path), path, QString::fromLatin1(folder.symbol), {}});
  }

  const QList<GvfsMount> mounts = gvfsMounts(roots.gvfs);

  // "URI label" per line; the label is optional.
  QFile bookmarks(roots.config + QStringLiteral("/gtk-3.0/bookmarks"));
  if (bookmarks.open(QIODevice::ReadOnly | QIODevice::Text)) {
    while (!bookmarks.atEnd()) {
      const QByteArray line = bookmarks.readLine().trimmed();
      const qsizetype space = line.indexOf(' ');
      // Without a space the whole line is the URL and the label is empty.
      const QUrl url = QUrl::fromEncoded(space < 0 ? line : line.left(space));
      const QString label =
          space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1)).trimmed();
      if (!url.isValid() || url.scheme().isEmpty()) continue;
      // Local bookmarks use their cleaned path; network ones use their mounted GVfs folder, or an
      // empty path that the next check skips.
      const QString path =
          url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : gvfsFolder(url, mounts);
      if (!isFolder(path)) continue;
      add({label.isEmpty() ? nameOf(url.isLocalFile() ? path : url.toString()) : label, path,
           QStringLiteral("bookmark"), tr("Marcadores")});
    }
  }

  // Drives and cards the desktop mounted for the user, then cameras and phones.
  for (const QString& root : roots.mounts) {
    QStringList drives;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      drives.append(root + QLatin1Char('/') + name);
    // Sorted before adding, so drives appear in sortInFinderOrder's order rather than the
    // directory's listing order.
    sortInFinderOrder(drives);
    for (const QString& drive : std::as_const(drives)) {
      // A card from a camera keeps its photos in DCIM.
      const bool fromCamera = isFolder(drive + QStringLiteral("/DCIM"));
      add({nameOf(drive), drive,
           fromCamera ? QStringLiteral("camera") : QStringLiteral("externaldrive"),
           tr("Dispositivos")});
    }
  }
  for (const GvfsMount& mount : mounts) {
    if (!mount.isCamera()) continue;
    // Underscores become spaces: host Canon_Inc._Canon_Digital_Camera shows as "Canon Inc. Canon
    // Digital Camera".
    QString title = mount.host().replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // Older GVfs names a camera by its USB port only.
    if (title.isEmpty() || title.startsWith(QLatin1Char('['))) title = tr("Câmara");
    add({title, mount.path, QStringLiteral("camera"), tr("Dispositivos")});
  }
  for (const GvfsMount& mount : mounts) {
    if (mount.isCamera()) continue;
    const QString share = mount.keys.value(QStringLiteral("share"));
    //: A network share in the file chooser's sidebar: %1 is the share, %2 the server
    add({share.isEmpty() ? mount.host() : tr("%1 em %2").arg(share, mount.host()), mount.path,
         QStringLiteral("network"), tr("Rede")});
  }
  // The order is home, user folders, bookmarks, drives, cameras, then network mounts, each kept
  // only when its path was not already listed.
  return places;
}

}  // namespace Platform
