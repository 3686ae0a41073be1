/*
 * Turns the bound report into the window's texts and keeps its ReportRows in step. A new report
 * rebuilds the rows using the current open groups, while a change of groups only folds or unfolds
 * the rows already there.
 */
#include "ReportPanel.h"

ReportPanel::ReportPanel(QObject* parent) : QObject(parent) {}

void ReportPanel::setReport(const QVariant& report) {
  const SessionReport shown =
      report.canConvert<SessionReport>() ? report.value<SessionReport>() : SessionReport();
  // A non-null id equal to the shown one means the same report, so the list is not reset. Reports
  // with null ids always reset it.
  if (shown.id() == m_report.id() && !shown.id().isNull()) return;
  m_report = shown;
  m_rows.show(m_report, m_expanded);
  emit reportChanged();
}

void ReportPanel::setExpandedSections(const QStringList& sections) {
  if (sections == m_expanded) return;
  m_expanded = sections;
  m_rows.setExpanded(m_expanded);
  emit expandedSectionsChanged();
}

QString ReportPanel::title() const {
  const int count = m_report.itemCount();
  // One photo has its own text; every other count, 0 included, the plural.
  if (count == 1) return tr("Esta sessão · 1 foto");
  //: %1: the number of photos
  return tr("Esta sessão · %1 fotos").arg(count);
}

QString ReportPanel::percentText() const {
  return QString::number(m_report.savedPercent()) + QLatin1Char('%');
}

QStringList ReportPanel::toggled(const QString& section) const {
  QStringList sections = m_expanded;
  // removeAll returns how many it removed, and zero means the group was folded. For example,
  // toggling "B" in ["A"] gives ["A","B"], and toggling "A" gives [].
  if (!sections.removeAll(section)) sections.append(section);
  return sections;
}
