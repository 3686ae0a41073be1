// The interface language the user has picked. A running process cannot change its texts, so
// the pick is stored as Nimbra's own preferred-language list ("AppleLanguages" in its
// preferences file) and applies from the next start; `relaunch()` offers that start at once.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "SettingsStore.h"

class LanguageSetting final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(LanguageSetting)

  // For the views: choices by their raw values ("system", "pt-PT", "en").
  Q_PROPERTY(QString choice READ choiceName WRITE setChoiceName NOTIFY choiceChanged)
  Q_PROPERTY(QString launched READ launchedName CONSTANT)
  Q_PROPERTY(bool needsRestart READ needsRestart NOTIFY choiceChanged)
  // Every choice's raw value, in the order of the picker.
  Q_PROPERTY(QStringList choices READ choiceNames CONSTANT)

 public:
  enum class Choice { system, portuguese, english };
  static constexpr std::array<Choice, 3> allChoices{Choice::system, Choice::portuguese,
                                                    Choice::english};

  // The key of the preferred-language list in the preferences file.
  static constexpr auto storedKey = Platform::SettingsKey::languages;

  // What the setting is built on. The defaults make the application's own; tests inject the rest.
  struct Environment {
    std::shared_ptr<Platform::SettingsStore> settings;  // none: a store on the user's file
    QString programPath;                                // empty: the running program
    QString shell;                                      // empty: /bin/sh
    std::function<void()> quit;                         // empty: the application's normal quit
  };

  explicit LanguageSetting(Environment environment, QObject* parent = nullptr);

  static QString rawValue(Choice choice);
  static std::optional<Choice> choiceFromRaw(const QString& raw);
  // The picker's title of a choice, in the interface language.
  Q_INVOKABLE static QString title(const QString& raw);
  static QString title(Choice choice);
  // The choice a stored preferred-language list stands for: a non-empty list of strings whose
  // first element is exactly a choice's raw value picks that language; anything else, or
  // nothing stored, means the system's languages.
  static Choice choiceFromStored(const QVariant& stored);

  // The language in force since this process started.
  Choice launched() const { return m_launched; }
  Choice choice() const { return m_choice; }
  // Stores the choice at once, also when it does not change.
  void setChoice(Choice choice);
  bool needsRestart() const { return m_choice != m_launched; }

  // Starts a shell that waits a second and then runs this program again, and quits through the
  // application's normal quit path, also when the shell could not be started.
  Q_INVOKABLE void relaunch();

  QString choiceName() const { return rawValue(m_choice); }
  // Unknown values are ignored.
  void setChoiceName(const QString& raw);
  QString launchedName() const { return rawValue(m_launched); }
  static QStringList choiceNames();

 Q_SIGNALS:
  void choiceChanged();

 private:
  Environment m_environment;
  std::shared_ptr<Platform::SettingsStore> m_settings;
  Choice m_launched;
  Choice m_choice;
};
