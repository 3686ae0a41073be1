/*
 * Keeps the launcher's badge and progress in step with the list's totals, and when finish() runs,
 * reports the photos that have ended since the last report. m_reportedIDs is the state shared
 * across sessions: finish() adds to it and forgetReported() takes photos out of it, so a photo
 * converted again is reported again. A new report is announced, then a notification and an
 * attention request may follow.
 */
#include "SessionEnd.h"

#include "SizeText.h"

SessionEnd::SessionEnd(const ItemListModel& items, const PreferencesModel& preferences,
                       Platform::Services services, QObject* parent)
    : QObject(parent), m_items(items), m_preferences(preferences), m_services(std::move(services)) {
  // The badge and progress also follow the preference itself, not only changes in the list.
  connect(&m_preferences, &PreferencesModel::dockProgressChanged, this,
          &SessionEnd::updateLauncher);
}

void SessionEnd::showReport(SessionReport report) {
  m_report = std::move(report);
  emit reportChanged();
}

void SessionEnd::clearReport() {
  // Clearing when there is no report emits nothing, so reportChanged follows only a real change.
  if (!m_report) return;
  m_report.reset();
  emit reportChanged();
}

void SessionEnd::forgetReported(const QList<QUuid>& ids) {
  for (const QUuid& id : ids) m_reportedIDs.remove(id);
}

void SessionEnd::updateLauncher() {
  const SessionTotals& totals = m_items.totals();
  // Shown only while something is pending; once nothing is, the badge is empty and the launcher is
  // given no progress value.
  const bool show = m_preferences.dockProgress() && totals.pending > 0;
  const double fraction = show ? totals.progress() : 0;
  // Example: a fraction of 0.384 gives 38.4, which wholePercent rounds to 38, so the badge reads
  // "38%".
  const QString badge =
      show ? QString::number(wholePercent(fraction * 100)) + QLatin1Char('%') : QString();
  // Emits only when the text differs, so repeated calls at the same percentage stay silent.
  if (badge != m_dockBadge) {
    m_dockBadge = badge;
    emit dockBadgeChanged();
  }
  if (m_services.launcher) {
    m_services.launcher->setProgress(show ? std::optional<double>(fraction) : std::nullopt);
  }
}

void SessionEnd::finish() {
  QList<ImageItem> ended;
  for (const ImageItem& item : m_items.items()) {
    // Pending photos wait for a later report, and photos some report has covered are left out, so
    // each photo is reported once.
    if (!item.status.isPending() && !m_reportedIDs.contains(item.id)) ended.append(item);
  }
  // With nothing new, the previous report stays and no signal is emitted.
  if (ended.isEmpty()) return;
  for (const ImageItem& item : ended) m_reportedIDs.insert(item.id);
  m_report = SessionReport(QUuid::createUuid(), ended);
  // Before the report is announced, so that whatever shows it can prepare for a new session's.
  emit sessionReported();
  emit reportChanged();
  notify(*m_report);
  if (m_services.launcher) m_services.launcher->requestAttention();
}

void SessionEnd::notify(const SessionReport& report) {
  if (!m_preferences.notifyWhenDone() || !m_services.notifications) return;
  // Notifies only when the application's state is known and inactive; without that service there
  // is no notification.
  if (!m_services.applicationState || m_services.applicationState->isActive()) return;
  //: %n is the number of converted photos, %2 the bytes saved, %3 the percentage saved
  const QString body =
      tr("%n fotografias · %2 poupados (−%3%)", nullptr, int(report.converted().size()))
          .arg(fileSizeString(report.saved()))
          .arg(report.savedPercent());
  m_services.notifications->notify(tr("Otimização concluída"), body);
}
