// The report's files as one flat list for a single scrolling view: a heading row for each
// group that has photos ("Mais pequenas", "Já otimizadas", "Com erro", in that order), followed
// by its photos while the group is open. Folding a group removes its photos' rows and opening
// it inserts them, so a view animates only what moves and creates rows only as they show.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "SessionReport.h"

class ReportRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_DISABLE_COPY_MOVE(ReportRows)

 public:
  enum Role {
    // "group" for a heading, "file" for a photo.
    KindRole = Qt::UserRole + 1,
    // The group's untranslated title, as `expandedSections` holds it.
    SectionRole,
    // Headings: the translated title, the number of photos and whether the group is open.
    TitleRole,
    CountRole,
    ExpandedRole,
    // Photos: the file name, the detail beside it and whether it tells of a failure.
    NameRole,
    DetailRole,
    IsErrorRole,
    // Failures told in plain words: the encoder's or the system's own words behind them.
    TechnicalRole,
  };

  // The groups' titles, untranslated.
  static constexpr const char* smaller = SessionReport::smallerGroup;
  static constexpr const char* skipped = SessionReport::skippedGroup;
  static constexpr const char* failed = SessionReport::failedGroup;

  explicit ReportRows(QObject* parent = nullptr);

  // Shows this report's files with the groups of `expanded` open.
  void show(const SessionReport& report, const QStringList& expanded);
  // Opens and folds groups to match `expanded`.
  void setExpanded(const QStringList& expanded);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct File {
    QString name;
    qint64 originalBytes = 0;
    qint64 newBytes = 0;
    QString message;
    QString technical;
  };
  struct Group {
    const char* section;
    QList<File> files;
    bool expanded = false;
  };

  // The row of the group's heading.
  int headingRow(int group) const;
  // The group and the file (-1 for the heading) a row shows.
  std::pair<int, int> locate(int row) const;
  QString detail(const Group& group, const File& file) const;

  QList<Group> m_groups;  // only those with photos
};
