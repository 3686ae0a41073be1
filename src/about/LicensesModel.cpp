/*
 * Builds the notices list once, when the model is constructed: the photo credits entry first, then
 * one entry per ".txt" file in the resource folder's "Licenses" subfolder, sorted by title with
 * Platform::finderLess. The selection is stored only as an id, so it may name no entry. Every
 * lookup by id (page, title, row and text) goes through find, which searches the list linearly.
 * text rereads the notice file on each call, and the model's rows and roles expose the same list
 * to QML.
 */
#include "LicensesModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "FinderOrder.h"
#include "ResourceFolder.h"

LicensesModel::LicensesModel(std::optional<QString> resourceFolder, QObject* parent)
    : QAbstractListModel(parent) {
  m_entries.append({QLatin1String(photosID), tr("Fotografias de fundo"), std::nullopt});

  // A folder passed in wins over the platform's. When the result is empty, only the credits entry
  // is listed.
  const QString resources = resourceFolder.value_or(Platform::resourceFolder());
  QList<Entry> notices;
  if (!resources.isEmpty()) {
    const QDir folder(QDir(resources).filePath(QStringLiteral("Licenses")));
    // Hidden files are listed too, so a notice whose name starts with a dot still appears. The
    // suffix comparison is case-sensitive, so "NOTICE.TXT" is skipped.
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
      if (file.suffix() != QLatin1String("txt")) continue;
      notices.append({file.fileName(), file.completeBaseName(), file.filePath()});
    }
  }
  // Only the notices are sorted; the credits entry stays at row 0.
  std::sort(notices.begin(), notices.end(),
            [](const Entry& a, const Entry& b) { return Platform::finderLess(a.title, b.title); });
  m_entries.append(notices);
  // The model starts with the credits selected, so page reads "credits" until another entry is
  // chosen.
  m_selection = QLatin1String(photosID);
}

void LicensesModel::setSelection(const QString& id) {
  if (id == m_selection) return;
  m_selection = id;
  emit selectionChanged();
}

QString LicensesModel::page() const {
  const Entry* entry = find(m_selection);
  if (!entry) return {};
  // An entry that has a file is a notice; the credits entry has no file.
  return QLatin1String(entry->path ? "notice" : "credits");
}

const LicensesModel::Entry* LicensesModel::find(const QString& id) const {
  const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const Entry& entry) { return entry.id == id; });
  return found == m_entries.end() ? nullptr : &*found;
}

QString LicensesModel::text(const QString& id) const {
  const Entry* entry = find(id);
  return entry ? text(*entry) : QString();
}

QString LicensesModel::text(const Entry& entry) {
  if (!entry.path) return {};
  QFile file(*entry.path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // Strict UTF-8 is tried first. If it fails, Latin-1 takes over, because it maps every byte to a
  // character, so any readable file shows some text.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

QString LicensesModel::title(const QString& id) const {
  const Entry* entry = find(id);
  return entry ? entry->title : QString();
}

int LicensesModel::rowOf(const QString& id) const {
  const Entry* entry = find(id);
  // The row is the entry's distance from the list's first element. This works because find returns
  // a pointer into m_entries itself, not into a copy.
  return entry ? int(entry - m_entries.data()) : -1;
}

QString LicensesModel::idAt(int row) const {
  return row >= 0 && row < m_entries.size() ? m_entries.at(row).id : QString();
}

int LicensesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LicensesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_entries.size()) return {};
  const Entry& entry = m_entries.at(index.row());
  switch (role) {
    case EntryIdRole:
      return entry.id;
    case Qt::DisplayRole:
    case TitleRole:
      return entry.title;
    case UrlRole:
      return entry.path ? QUrl::fromLocalFile(*entry.path) : QUrl();
    case IsCreditsRole:
      return !entry.path.has_value();
    default:
      return {};
  }
}

QHash<int, QByteArray> LicensesModel::roleNames() const {
  return {{EntryIdRole, "entryId"},
          {TitleRole, "title"},
          {UrlRole, "url"},
          {IsCreditsRole, "isCredits"}};
}
