// The entries of the notices window: the photo credits first, then one open-source notice per
// text file in the application's "Licenses" folder, in the file manager's order. Read once, when
// the model is made; the selected entry lives here so that it outlasts the window.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class LicensesModel final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(LicensesModel)

  // The `id` of the selected entry; empty when none is selected.
  Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
  // What the page beside the list shows for the selection: "credits", "notice", or "" when
  // the selection names no entry.
  Q_PROPERTY(QString page READ page NOTIFY selectionChanged)
  // The selected entry's title, the page's and its window's; empty when there is none.
  Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectionChanged)

 public:
  struct Entry {
    QString id;     // the notice file's name with its extension; photosID for the photo credits
    QString title;  // the file name without its extension; translated for the photo credits
    std::optional<QString> path;  // the notice file; none for the photo credits
    bool operator==(const Entry&) const = default;
  };

  // Roles: "entryId", "title", "url" (the notice file's URL; empty for the photo credits) and
  // "isCredits" (true for the photo credits entry, which the sidebar shows under its own
  // heading).
  enum Role { EntryIdRole = Qt::UserRole + 1, TitleRole, UrlRole, IsCreditsRole };

  static constexpr auto photosID = "photos";

  // `resourceFolder` holds "Licenses"; none: the application's.
  explicit LicensesModel(std::optional<QString> resourceFolder = std::nullopt,
                         QObject* parent = nullptr);

  const QList<Entry>& entries() const { return m_entries; }

  QString selection() const { return m_selection; }
  void setSelection(const QString& id);
  QString page() const;
  QString selectedTitle() const { return title(m_selection); }

  // The notice of an entry, read afresh: UTF-8, or Latin-1 when the file is not valid UTF-8;
  // empty for the photo credits, an unknown id or a file that cannot be read.
  Q_INVOKABLE QString text(const QString& id) const;
  static QString text(const Entry& entry);
  // The title of the entry with this id; empty when none has it.
  Q_INVOKABLE QString title(const QString& id) const;
  // The row of the entry with this id (-1 when none has it), and the id of a row (empty
  // beyond the list), for moving through the list with the keyboard.
  Q_INVOKABLE int rowOf(const QString& id) const;
  Q_INVOKABLE QString idAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void selectionChanged();

 private:
  const Entry* find(const QString& id) const;

  QList<Entry> m_entries;
  QString m_selection;
};
