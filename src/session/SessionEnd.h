// What the session shows outside its list: the launcher's progress while photos convert, and,
// when a session ends, its report, a notification when Nimbra is in the background and a
// request for the user's attention. Used on the main thread only.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

#include "ItemListModel.h"
#include "PlatformServices.h"
#include "PreferencesModel.h"
#include "SessionReport.h"

class SessionEnd final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SessionEnd)

  // The launcher badge, e.g. "38%"; empty when none is shown.
  Q_PROPERTY(QString dockBadge READ dockBadge NOTIFY dockBadgeChanged)

 public:
  SessionEnd(const ItemListModel& items, const PreferencesModel& preferences,
             Platform::Services services, QObject* parent = nullptr);

  // The report of the session that ended last, until it is cleared, or the one shown since.
  const std::optional<SessionReport>& report() const { return m_report; }
  void showReport(SessionReport report);
  void clearReport();
  // The photos some report has covered: the next report leaves them out.
  const QSet<QUuid>& reportedIDs() const { return m_reportedIDs; }
  // Photos converted again, which the next report covers again.
  void forgetReported(const QList<QUuid>& ids);

  QString dockBadge() const { return m_dockBadge; }
  // Brings the launcher's progress up to date with the list.
  void updateLauncher();
  // The session has ended: reports the photos no report has covered yet, if there are any.
  void finish();

 Q_SIGNALS:
  void reportChanged();
  // A session has ended and `report` holds its summary.
  void sessionReported();
  void dockBadgeChanged();

 private:
  void notify(const SessionReport& report);

  const ItemListModel& m_items;
  const PreferencesModel& m_preferences;
  Platform::Services m_services;
  std::optional<SessionReport> m_report;
  QSet<QUuid> m_reportedIDs;
  QString m_dockBadge;
};
