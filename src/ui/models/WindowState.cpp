/*
 * Holds the main window's view state and passes the `report` property through to the session's
 * SessionEnd, so reading or assigning it acts on the session and not on a field here. The open
 * report groups are stored here and reset whenever a session is reported. The comparison is
 * created by openCompare with this object as parent, and setCompare swaps it out, deleting the old
 * one only if it is parented here.
 */
#include "WindowState.h"

#include "AppModel.h"

WindowState::WindowState(AppModel& session, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_expandedSections{QString::fromUtf8(SessionReport::smallerGroup)} {
  SessionEnd& end = m_session.sessionEnd();
  // Relayed so that bindings on `report` refresh on every change to the session's report,
  // including the clear that setReportValue requests.
  connect(&end, &SessionEnd::reportChanged, this, &WindowState::reportChanged);
  // The report of a session that has just ended opens with its smaller results and its
  // failures unfolded.
  connect(&end, &SessionEnd::sessionReported, this, [this] {
    // This replaces whatever the user had opened, so the skipped group starts folded in every new
    // report.
    setExpandedSections({QString::fromUtf8(SessionReport::smallerGroup),
                         QString::fromUtf8(SessionReport::failedGroup)});
  });
}

void WindowState::setDropTargeted(bool targeted) {
  // Equal writes return early and emit nothing, which keeps two-way QML bindings from looping.
  if (targeted == m_isDropTargeted) return;
  m_isDropTargeted = targeted;
  emit isDropTargetedChanged();
}

void WindowState::setShowOptions(bool show) {
  if (show == m_showOptions) return;
  m_showOptions = show;
  emit showOptionsChanged();
}

QVariant WindowState::reportValue() const {
  const auto& report = m_session.sessionEnd().report();
  return report ? QVariant::fromValue(*report) : QVariant();
}

void WindowState::setReportValue(const QVariant& value) {
  if (value.isNull() || !value.canConvert<SessionReport>()) {
    m_session.sessionEnd().clearReport();
  } else {
    m_session.sessionEnd().showReport(value.value<SessionReport>());
  }
}

void WindowState::setExpandedSections(const QStringList& sections) {
  if (sections == m_expandedSections) return;
  m_expandedSections = sections;
  emit expandedSectionsChanged();
}

void WindowState::setCompare(CompareModel* compare) {
  if (compare == m_compare) return;
  CompareModel* old = m_compare;
  m_compare = compare;
  // Only a model parented here (one made by openCompare) is deleted. deleteLater keeps it alive
  // while compareChanged handlers still run.
  if (old && old->parent() == this) old->deleteLater();
  emit compareChanged();
}

void WindowState::openCompare(const ImageItem& item) {
  const auto* out = item.status.output();
  // An item with no output leaves the current comparison as it is.
  if (!out) return;
  // Parented to this object so that a later setCompare deletes it. Its decodes run on m_decoders.
  setCompare(new CompareModel(item.originalURL(), *out, m_decoders, this));
}

void WindowState::openCompare(const QString& itemId) {
  const int row = m_session.itemList()->rowOf(QUuid::fromString(itemId));
  // A negative row means the id matched no item in the list, and nothing opens.
  if (row >= 0) openCompare(m_session.items().at(row));
}

void WindowState::revealComparedResult() {
  // With no comparison open there is nothing to reveal.
  if (m_compare) m_session.reveal({m_compare->outputPath()});
}
