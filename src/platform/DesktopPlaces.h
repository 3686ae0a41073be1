// The places a file chooser's sidebar leads to, as the desktop's file managers know them: the
// home folder, the user folders that exist (under the names the user's language gave them), the
// bookmarks that GNOME's, Cinnamon's, MATE's and Xfce's file managers share, and the drives,
// cards, cameras and network shares mounted for the user. The list follows the desktop: it is
// read again when the user folders or the bookmarks change and when a drive comes or goes.
#pragma once

#include <QAbstractListModel>
#include <QFileSystemWatcher>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace Platform {

class DesktopPlaces final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(DesktopPlaces)

 public:
  // Roles: title, path (a folder), symbol (a symbol name), section (its caption; empty for the
  // home folder and the user folders).
  enum Role { TitleRole = Qt::UserRole + 1, PathRole, SymbolRole, SectionRole };

  struct Place {
    QString title;
    QString path;
    QString symbol;
    QString section;
    bool operator==(const Place&) const = default;
  };

  // Where the places are read from.
  struct Roots {
    QString home;
    QString config;      // holds user-dirs.dirs and gtk-3.0/bookmarks
    QStringList mounts;  // each subfolder is a mounted drive (/media/$USER, /run/media/$USER)
    QString gvfs;        // GVfs's folder of mounted cameras and network shares
    // This user's, from the environment.
    static Roots ofThisUser();
  };

  explicit DesktopPlaces(Roots roots = Roots::ofThisUser(), QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<Place>& places() const { return m_places; }
  // Reads the places again now. Not every mount tells when it changes (GVfs's), so a chooser
  // refreshes as it opens too.
  void refresh();

  // The places as `roots` hold them now.
  static QList<Place> read(const Roots& roots);

 Q_SIGNALS:
  void placesChanged();

 private:
  void watch();

  Roots m_roots;
  QList<Place> m_places;
  QFileSystemWatcher m_watcher;
  QTimer m_settle;  // one reading for a burst of changes
};

}  // namespace Platform
