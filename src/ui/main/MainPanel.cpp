/*
 * Turns AppModel state and its preferences into the strings, numbers and flags the main view binds
 * to. The constructor folds the signals of the model, the scheduler and the preferences into three
 * notifications: progressChanged, lifetimeChanged and optionsChanged. Each getter therefore has to
 * belong to the group whose sources it reads. The getters keep no state and compute from the model
 * on every call, and the row helpers take a status string and format one list row.
 */
#include "MainPanel.h"

#include <QFileInfo>

#include "AppModel.h"
#include "SizeText.h"
#include "Vocabulary.h"

namespace {

constexpr QChar minusSign(0x2212);

// Converts the converter's std::string titles and values for Qt.
QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainPanel::MainPanel(AppModel* model, QObject* parent) : QObject(parent), m_model(model) {
  // Anything that alters the items, the saving or the paused state raises progressChanged; the
  // caption, centre text and buttons read these sources.
  for (auto signal : {&AppModel::itemsChanged, &AppModel::heroSavingChanged})
    connect(model, signal, this, &MainPanel::progressChanged);
  connect(&model->scheduler(), &Scheduler::isPausedChanged, this, &MainPanel::progressChanged);
  const PreferencesModel* preferences = &model->preferences();
  for (auto signal :
       {&PreferencesModel::lifetimeSavedChanged, &PreferencesModel::lifetimePhotosChanged}) {
    connect(preferences, signal, this, &MainPanel::lifetimeChanged);
  }
  for (auto signal :
       {&PreferencesModel::modeChanged, &PreferencesModel::maxSizeChanged,
        &PreferencesModel::destinationLabelChanged, &PreferencesModel::customFolderChanged,
        &PreferencesModel::watchFolderChanged}) {
    connect(preferences, signal, this, &MainPanel::optionsChanged);
  }
}

const PreferencesModel& MainPanel::prefs() const { return m_model->preferences(); }

int MainPanel::itemCount() const { return int(m_model->items().size()); }

QString MainPanel::caption() const {
  const auto total = m_model->items().size();
  // Completed means no longer pending, whatever the outcome: 10 items with 3 pending give 7 of 10.
  const auto completed = total - m_model->itemList()->totals().pending;
  // The bytes saved are the model's original total minus its new total.
  const QString saved = fileSizeString(m_model->totalOriginal() - m_model->totalNew());
  if (m_model->isWorking()) {
    // The saving joins the caption only once at least one photo has finished.
    if (m_model->finishedCount() > 0) {
      //: %1 photos done of %2, %3 the bytes saved so far
      return tr("%1 de %2  ·  %3 poupados").arg(completed).arg(total).arg(saved);
    }
    //: %1 is the number of photos done (0 or 1)
    if (total == 1) return tr("%1 de 1 fotografia").arg(completed);
    //: %1 photos done of %2
    return tr("%1 de %2 fotografias").arg(completed).arg(total);
  }
  //: %1 is the bytes saved
  if (total == 1) return tr("%1 poupados  ·  1 fotografia").arg(saved);
  //: %1 is the bytes saved, %2 the number of photos
  return tr("%1 poupados  ·  %2 fotografias").arg(saved).arg(total);
}

double MainPanel::centreValue() const {
  // A fraction turned into a percentage, showing progress while working and the hero saving
  // otherwise: 0.42 gives 42.
  return 100 * (m_model->isWorking() ? m_model->progress() : m_model->heroSaving());
}

QString MainPanel::centrePrefix() const {
  // The minus sign appears only for a nonzero saving at rest, never while working, when the value
  // is progress.
  return !m_model->isWorking() && m_model->heroSaving() != 0 ? QString(minusSign) : QString();
}

QString MainPanel::centreLabel() const {
  if (!m_model->isWorking()) return tr("mais leve");
  return m_model->scheduler().isPaused() ? tr("em pausa") : tr("a otimizar");
}

bool MainPanel::showsPause() const { return m_model->isWorking(); }
bool MainPanel::showsStop() const { return m_model->isWorking(); }
bool MainPanel::showsReveal() const { return m_model->finishedCount() > 0; }

bool MainPanel::showsClear() const {
  // True when at least one item is no longer pending, so there is something finished to clear.
  return m_model->items().size() > m_model->itemList()->totals().pending;
}

// Hidden until the lifetime saving reaches 1.
bool MainPanel::showsLifetime() const { return prefs().lifetimeSaved() >= 1; }

// The photo count goes in as tr()'s n, which picks the plural form.
QString MainPanel::lifetimeText() const {
  //: %1 is the bytes saved over all sessions, %n the number of photos converted
  return tr("Já poupou %1 em %n fotografias", nullptr, int(prefs().lifetimePhotos()))
      .arg(fileSizeString(prefs().lifetimeSaved()));
}

QString MainPanel::summary() const {
  const QString mode = qt(JXLConverter::title(prefs().mode()));
  // The size part is left out when the size is original, giving two parts instead of three.
  if (prefs().maxSize() == JXLConverter::MaxSize::original) {
    //: %1 is the compression mode, %2 where the results go
    return tr("%1  ·  %2").arg(mode, prefs().destinationLabel());
  }
  //: %1 is the compression mode, %2 the size limit, %3 where the results go
  return tr("%1  ·  %2  ·  %3")
      .arg(mode, qt(JXLConverter::title(prefs().maxSize())), prefs().destinationLabel());
}

QString MainPanel::modeSubtitle() const { return qt(JXLConverter::subtitle(prefs().mode())); }

QString MainPanel::sizeLabel() const {
  //: %1 is the size limit, e.g. "Original" or "4K"
  return tr("Tamanho: %1").arg(qt(JXLConverter::title(prefs().maxSize())));
}

QString MainPanel::destinationMenuLabel() const {
  //: %1 is where the results go
  return tr("Guardar em: %1").arg(prefs().destinationLabel());
}

// Empty when no custom folder is set.
QString MainPanel::customFolderPath() const { return prefs().customFolder().value_or(QString()); }

QString MainPanel::watchingLabel() const {
  const auto folder = prefs().watchFolder();
  // Empty when no folder is watched; otherwise only the folder's own name is shown, not its path.
  if (!folder) return {};
  //: %1 is the name of the watched folder
  return tr("A vigiar “%1”").arg(QFileInfo(*folder).fileName());
}

QString MainPanel::reprocessLabel() const {
  //: %1 is the compression mode
  return tr("Reprocessar com %1").arg(qt(JXLConverter::title(prefs().mode())));
}

QVariantList MainPanel::modes() const {
  QVariantList list;
  // One map per mode, in the converter's order, with value, title and subtitle keys for a menu.
  for (const auto mode : JXLConverter::allQualityModes) {
    list.append(
        QVariantMap{{QStringLiteral("value"), qt(std::string(JXLConverter::rawValue(mode)))},
                    {QStringLiteral("title"), qt(JXLConverter::title(mode))},
                    {QStringLiteral("subtitle"), qt(JXLConverter::subtitle(mode))}});
  }
  return list;
}

QVariantList MainPanel::sizes() const {
  QVariantList list;
  for (const auto size : JXLConverter::allMaxSizes) {
    // Sizes pass their raw value as it is, without the string conversion the modes get.
    list.append(QVariantMap{{QStringLiteral("value"), JXLConverter::rawValue(size)},
                            {QStringLiteral("title"), qt(JXLConverter::title(size))}});
  }
  return list;
}

QString MainPanel::rowDetail(const QString& status, qint64 originalBytes, qint64 newBytes,
                             const QString& message) const {
  // Statuses are compared as plain strings, and an unknown one gives an empty detail.
  if (status == QLatin1String("done")) {
    return sizeChangeText(originalBytes, newBytes, 2);
  }
  // Skipped and failed rows show the message they carry instead of sizes.
  if (status == QLatin1String("skipped") || status == QLatin1String("failed")) return message;
  //: %1 is the photo's size
  if (status == QLatin1String("queued"))
    return tr("Em fila  ·  %1").arg(fileSizeString(originalBytes));
  if (status == QLatin1String("working")) {
    //: %1 is the photo's size
    return tr("A otimizar…  ·  %1").arg(fileSizeString(originalBytes));
  }
  if (status == QLatin1String("cancelled")) return tr("Cancelada");
  return {};
}

QString MainPanel::badgeText(double savedFraction) const { return savedPercentText(savedFraction); }

QString MainPanel::statusWords(const QString& status, double savedFraction) const {
  // For done rows the fraction is scaled first, so 0.42 becomes 42 before wholePercent().
  if (status == QLatin1String("done")) {
    //: %1 is the percentage saved, a whole number
    return tr("%1% mais leve").arg(wholePercent(savedFraction * 100));
  }
  if (status == QLatin1String("skipped")) return tr("Já otimizada");
  if (status == QLatin1String("failed")) return tr("Com erro");
  if (status == QLatin1String("queued")) return tr("Em fila");
  if (status == QLatin1String("working")) return tr("A otimizar");
  if (status == QLatin1String("cancelled")) return tr("Cancelada");
  return {};
}

// Joins the file name and the status words, which cover the same statuses as rowDetail().
QString MainPanel::rowName(const QString& fileName, const QString& status,
                           double savedFraction) const {
  //: %1 is a photo's file name, %2 its status ("Em fila", "42% mais leve"…)
  return tr("%1, %2").arg(fileName, statusWords(status, savedFraction));
}

// The prefix goes straight before the number, with no space.
QString MainPanel::percentText(double value, const QString& prefix) const {
  //: %1 is a sign or nothing, %2 a whole percentage
  return tr("%1%2%").arg(prefix).arg(wholePercent(value));
}
