/*
 * Flattens a SessionReport into list rows. show rebuilds the groups in fixed order and resets the
 * model, and setExpanded turns each changed group into row inserts or removes. No row table is
 * kept: headingRow and locate recompute rows from the groups' expanded flags every time, so those
 * flags and the file lists are the only state.
 */
#include "ReportRows.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "SizeText.h"

namespace {

QString fileName(const ImageItem& item) { return QFileInfo(item.url).fileName(); }

}  // namespace

ReportRows::ReportRows(QObject* parent) : QAbstractListModel(parent) {}

void ReportRows::show(const SessionReport& report, const QStringList& expanded) {
  beginResetModel();
  m_groups.clear();
  Group smallerGroup{smaller, {}};
  for (const SessionReport::Converted& c : report.converted())
    smallerGroup.files.append({fileName(c.item), c.out.originalBytes, c.out.newBytes, {}, {}});
  Group skippedGroup{skipped, {}};
  for (const ImageItem& item : report.skipped())
    skippedGroup.files.append({fileName(item), 0, 0, {}, {}});
  Group failedGroup{failed, {}};
  for (const ImageItem& item : report.failed())
    failedGroup.files.append({fileName(item), 0, 0, item.status.message(), item.status.detail()});
  for (Group* group : {&smallerGroup, &skippedGroup, &failedGroup}) {
    // Dropping empty groups keeps each group's file range non-empty, which the begin/end row calls
    // in setExpanded need.
    if (group->files.isEmpty()) continue;
    group->expanded = expanded.contains(QString::fromUtf8(group->section));
    m_groups.append(std::move(*group));
  }
  endResetModel();
}

void ReportRows::setExpanded(const QStringList& expanded) {
  for (int g = 0; g < m_groups.size(); ++g) {
    Group& group = m_groups[g];
    const bool open = expanded.contains(QString::fromUtf8(group.section));
    if (open == group.expanded) continue;
    // The heading is computed after earlier groups changed in this loop, so it matches the view's
    // current rows. For example, with two open groups of 3 and 2 files, folding the first removes
    // rows 1–3, and the second heading then sits at row 1.
    const int heading = headingRow(g);
    const int first = heading + 1;
    const int last = heading + int(group.files.size());
    if (open) {
      beginInsertRows({}, first, last);
      // The flag changes between begin and end so that rowCount grows only inside the insert.
      group.expanded = true;
      endInsertRows();
    } else {
      beginRemoveRows({}, first, last);
      group.expanded = false;
      endRemoveRows();
    }
    // The heading row itself stays, but its expanded value changed.
    emit dataChanged(index(heading), index(heading), {ExpandedRole});
  }
}

int ReportRows::headingRow(int group) const {
  int row = 0;
  for (int g = 0; g < group; ++g)
    row += 1 + (m_groups[g].expanded ? int(m_groups[g].files.size()) : 0);
  return row;
}

std::pair<int, int> ReportRows::locate(int row) const {
  for (int g = 0; g < m_groups.size(); ++g) {
    const int size = 1 + (m_groups[g].expanded ? int(m_groups[g].files.size()) : 0);
    // Row 0 of a group is its heading, hence file index -1. For example, row 2 in an open group of
    // 3 gives {0, 1}.
    if (row < size) return {g, row - 1};
    row -= size;
  }
  // Rows past the last group map to no group.
  return {-1, -1};
}

int ReportRows::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return m_groups.isEmpty() ? 0 : headingRow(int(m_groups.size()));
}

QString ReportRows::detail(const Group& group, const File& file) const {
  // These compare pointers, not text; section always holds one of these same constants.
  if (group.section == smaller) return sizeChangeText(file.originalBytes, file.newBytes);
  if (group.section == skipped) return tr("mantida a original");
  return file.message;
}

QVariant ReportRows::data(const QModelIndex& index, int role) const {
  const auto [g, f] = locate(index.row());
  if (!index.isValid() || g < 0) return {};
  const Group& group = m_groups[g];
  const bool heading = f < 0;
  switch (role) {
    case KindRole:
      return heading ? QStringLiteral("group") : QStringLiteral("file");
    case SectionRole:
      return QString::fromUtf8(group.section);
    case TitleRole:
      // Translated in the SessionReport context, while SectionRole keeps the untranslated key.
      return QCoreApplication::translate("SessionReport", group.section);
    case CountRole:
      return int(group.files.size());
    case ExpandedRole:
      return group.expanded;
    case NameRole:
      return heading ? QString() : group.files[f].name;
    case DetailRole:
      return heading ? QString() : detail(group, group.files[f]);
    case IsErrorRole:
      // True only for photo rows of the failed group, never for its heading.
      return !heading && group.section == failed;
    case TechnicalRole:
      return heading ? QString() : group.files[f].technical;
    default:
      return {};
  }
}

QHash<int, QByteArray> ReportRows::roleNames() const {
  return {{KindRole, "kind"},     {SectionRole, "section"},   {TitleRole, "title"},
          {CountRole, "count"},   {ExpandedRole, "expanded"}, {NameRole, "name"},
          {DetailRole, "detail"}, {IsErrorRole, "isError"},   {TechnicalRole, "technical"}};
}
