// What the report window shows of one SessionReport: its title, facts, saving and files, and
// the groups' folding as `expandedSections` holds it. The window binds `report` and
// `expandedSections` to the session model's and reads the rest.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ReportRows.h"
#include "SessionReport.h"

class ReportPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_DISABLE_COPY_MOVE(ReportPanel)

  // A SessionReport; anything else shows an empty report.
  Q_PROPERTY(QVariant report READ report WRITE setReport NOTIFY reportChanged)
  // The open groups, by their untranslated titles.
  Q_PROPERTY(QStringList expandedSections READ expandedSections WRITE setExpandedSections NOTIFY
                 expandedSectionsChanged)

  // "Esta sessão · 1 foto", "Esta sessão · 7 fotos".
  Q_PROPERTY(QString title READ title NOTIFY reportChanged)
  Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY reportChanged)
  // The folder's name or "N pastas", and its tooltip: the folders' paths, one a line.
  Q_PROPERTY(QString folderLabel READ folderLabel NOTIFY reportChanged)
  Q_PROPERTY(QString folderPaths READ folderPaths NOTIFY reportChanged)
  Q_PROPERTY(int photoCount READ photoCount NOTIFY reportChanged)
  Q_PROPERTY(QString beforeText READ beforeText NOTIFY reportChanged)
  Q_PROPERTY(QString afterText READ afterText NOTIFY reportChanged)
  Q_PROPERTY(QString savedText READ savedText NOTIFY reportChanged)
  // "57%".
  Q_PROPERTY(QString percentText READ percentText NOTIFY reportChanged)
  // Whether there are results to show in the file manager.
  Q_PROPERTY(bool hasResults READ hasResults NOTIFY reportChanged)
  Q_PROPERTY(QString plainText READ plainText NOTIFY reportChanged)
  Q_PROPERTY(ReportRows* rows READ rows CONSTANT)

 public:
  explicit ReportPanel(QObject* parent = nullptr);

  QVariant report() const { return QVariant::fromValue(m_report); }
  void setReport(const QVariant& report);
  QStringList expandedSections() const { return m_expanded; }
  void setExpandedSections(const QStringList& sections);

  QString title() const;
  QString modeLabel() const { return m_report.modeLabel(); }
  QString folderLabel() const { return m_report.folderLabel(); }
  QString folderPaths() const { return m_report.folders().join(QLatin1Char('\n')); }
  int photoCount() const { return m_report.itemCount(); }
  QString beforeText() const { return m_report.beforeText(); }
  QString afterText() const { return m_report.afterText(); }
  QString savedText() const { return m_report.savedText(); }
  QString percentText() const;
  bool hasResults() const { return !m_report.converted().isEmpty(); }
  QString plainText() const { return m_report.plainText(); }
  ReportRows* rows() { return &m_rows; }

  // `expandedSections` with the group opened when it was folded, folded when it was open.
  Q_INVOKABLE QStringList toggled(const QString& section) const;

 Q_SIGNALS:
  void reportChanged();
  void expandedSectionsChanged();

 private:
  SessionReport m_report;
  QStringList m_expanded;
  ReportRows m_rows;
};
