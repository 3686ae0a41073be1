// What the main window's side panel shows, derived from the session model: the progress
// panel's centre and caption, the start panel's lifetime line, which toolbar buttons show, the
// options' summary and menu labels, and the texts of one row. The views only bind to these.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class AppModel;
class PreferencesModel;

class MainPanel final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(MainPanel)

  // The list as a whole.
  Q_PROPERTY(int itemCount READ itemCount NOTIFY progressChanged)
  Q_PROPERTY(bool hasItems READ hasItems NOTIFY progressChanged)
  // The progress panel.
  Q_PROPERTY(QString caption READ caption NOTIFY progressChanged)
  Q_PROPERTY(double centreValue READ centreValue NOTIFY progressChanged)
  Q_PROPERTY(QString centrePrefix READ centrePrefix NOTIFY progressChanged)
  Q_PROPERTY(QString centreLabel READ centreLabel NOTIFY progressChanged)
  // The list's toolbar.
  Q_PROPERTY(bool showsPause READ showsPause NOTIFY progressChanged)
  Q_PROPERTY(bool showsStop READ showsStop NOTIFY progressChanged)
  Q_PROPERTY(bool showsReveal READ showsReveal NOTIFY progressChanged)
  Q_PROPERTY(bool showsClear READ showsClear NOTIFY progressChanged)
  // The start panel.
  Q_PROPERTY(bool showsLifetime READ showsLifetime NOTIFY lifetimeChanged)
  Q_PROPERTY(QString lifetimeText READ lifetimeText NOTIFY lifetimeChanged)
  // The options.
  Q_PROPERTY(QString summary READ summary NOTIFY optionsChanged)
  Q_PROPERTY(QString modeSubtitle READ modeSubtitle NOTIFY optionsChanged)
  Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY optionsChanged)
  Q_PROPERTY(QString destinationMenuLabel READ destinationMenuLabel NOTIFY optionsChanged)
  Q_PROPERTY(QString customFolderPath READ customFolderPath NOTIFY optionsChanged)
  Q_PROPERTY(QString watchingLabel READ watchingLabel NOTIFY optionsChanged)
  Q_PROPERTY(QString reprocessLabel READ reprocessLabel NOTIFY optionsChanged)
  // The modes and sizes in picker order: maps of "value" (the raw value), "title" and, for
  // modes, "subtitle".
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)
  Q_PROPERTY(QVariantList sizes READ sizes CONSTANT)

 public:
  explicit MainPanel(AppModel* model, QObject* parent = nullptr);

  int itemCount() const;
  bool hasItems() const { return itemCount() > 0; }

  QString caption() const;
  double centreValue() const;
  QString centrePrefix() const;
  QString centreLabel() const;

  bool showsPause() const;
  bool showsStop() const;
  bool showsReveal() const;
  bool showsClear() const;

  bool showsLifetime() const;
  QString lifetimeText() const;

  QString summary() const;
  QString modeSubtitle() const;
  QString sizeLabel() const;
  QString destinationMenuLabel() const;
  QString customFolderPath() const;
  QString watchingLabel() const;
  QString reprocessLabel() const;
  QVariantList modes() const;
  QVariantList sizes() const;

  // A row's detail line for its status word (the list's status role).
  Q_INVOKABLE QString rowDetail(const QString& status, qint64 originalBytes, qint64 newBytes,
                                const QString& message) const;
  // "−42%" for a saved share of 0.42.
  Q_INVOKABLE QString badgeText(double savedFraction) const;
  // The counting percentage: the prefix, the value rounded half away from zero, "%".
  Q_INVOKABLE QString percentText(double value, const QString& prefix) const;
  // A photo's status in words, for a screen reader: "Em fila", "42% mais leve", "Com erro"…
  Q_INVOKABLE QString statusWords(const QString& status, double savedFraction) const;
  // What a screen reader says of a row: the photo's name and its status.
  Q_INVOKABLE QString rowName(const QString& fileName, const QString& status,
                              double savedFraction) const;

 Q_SIGNALS:
  void progressChanged();
  void lifetimeChanged();
  void optionsChanged();

 private:
  const PreferencesModel& prefs() const;

  QPointer<AppModel> m_model;
};
