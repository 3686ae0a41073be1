// What the main window shows beyond the session itself: whether a drag hovers over it, whether
// the options are unfolded, which groups of the report are open, and the comparison on show.
// The report on show is the session's (SessionEnd), which the report sheet clears when it
// closes. Used on the main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include "CompareModel.h"
#include "ImageItem.h"

class AppModel;

class WindowState final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WindowState)

  Q_PROPERTY(
      bool isDropTargeted READ isDropTargeted WRITE setDropTargeted NOTIFY isDropTargetedChanged)
  Q_PROPERTY(bool showOptions READ showOptions WRITE setShowOptions NOTIFY showOptionsChanged)
  // The session's report while it is on show (a SessionReport); assigning null closes it.
  Q_PROPERTY(QVariant report READ reportValue WRITE setReportValue NOTIFY reportChanged)
  // The open groups of the report window, by their (untranslated) titles.
  Q_PROPERTY(QStringList expandedSections READ expandedSections WRITE setExpandedSections NOTIFY
                 expandedSectionsChanged)
  // The comparison on show; assigning null closes it.
  Q_PROPERTY(CompareModel* compare READ compare WRITE setCompare NOTIFY compareChanged)

 public:
  explicit WindowState(AppModel& session, QObject* parent = nullptr);

  bool isDropTargeted() const { return m_isDropTargeted; }
  void setDropTargeted(bool targeted);
  bool showOptions() const { return m_showOptions; }
  void setShowOptions(bool show);

  QVariant reportValue() const;
  // Shows a SessionReport; null or anything but a report closes it.
  void setReportValue(const QVariant& value);
  QStringList expandedSections() const { return m_expandedSections; }
  void setExpandedSections(const QStringList& sections);

  CompareModel* compare() const { return m_compare; }
  void setCompare(CompareModel* compare);
  // Compares a converted item with its original; other items have nothing to compare.
  void openCompare(const ImageItem& item);
  Q_INVOKABLE void openCompare(const QString& itemId);
  // The compared result, selected in the file manager.
  Q_INVOKABLE void revealComparedResult();

 Q_SIGNALS:
  void isDropTargetedChanged();
  void showOptionsChanged();
  void reportChanged();
  void expandedSectionsChanged();
  void compareChanged();

 private:
  AppModel& m_session;
  bool m_isDropTargeted = false;
  bool m_showOptions = false;
  QStringList m_expandedSections;
  QPointer<CompareModel> m_compare;
  // The comparisons' full-size decodes get threads of their own, so that they never wait
  // behind conversions.
  QThreadPool m_decoders;
};
