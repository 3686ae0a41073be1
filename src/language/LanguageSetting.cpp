/*
 * Maps the three language choices to their stored raw values and translatable titles through one
 * table. It keeps the choice in force at launch beside the one the user picks. The constructor
 * fills unset environment parts, then reads the stored list once to fix both. setChoice writes the
 * store at once but signals only on a real change, and needsRestart compares against the launch
 * value. relaunch starts the program again through a shell and quits.
 */
#include "LanguageSetting.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>

namespace {

// One row per choice: its enum value, the raw string stored and shown to views, and the
// untranslated title marked for the translation tools.
struct ChoiceRow {
  LanguageSetting::Choice choice;
  const char* raw;
  const char* title;
};

// Language names are written in their own language.
constexpr std::array<ChoiceRow, 3> choiceTable{{
    {LanguageSetting::Choice::system, "system",
     QT_TRANSLATE_NOOP("LanguageSetting", "Igual ao sistema")},
    {LanguageSetting::Choice::portuguese, "pt-PT",
     QT_TRANSLATE_NOOP("LanguageSetting", "Português")},
    {LanguageSetting::Choice::english, "en", QT_TRANSLATE_NOOP("LanguageSetting", "English")},
}};

// Indexes by the enum's numeric value, so the table rows must stay in the same order as Choice's
// enumerators.
const ChoiceRow& row(LanguageSetting::Choice choice) {
  return choiceTable[static_cast<std::size_t>(choice)];
}

// Accepts a QStringList, or a QVariantList whose every element is a QString; an empty QVariantList
// passes here and then counts as the system choice.
bool isListOfStrings(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return true;
  if (value.typeId() != QMetaType::QVariantList) return false;
  const QVariantList list = value.toList();
  return std::all_of(list.begin(), list.end(), [](const QVariant& element) {
    return element.typeId() == QMetaType::QString;
  });
}

}  // namespace

// Fills each unset environment part with its default before use, so later code calls shell, quit
// and the store without null checks.
LanguageSetting::LanguageSetting(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)) {
  if (m_environment.shell.isEmpty()) m_environment.shell = QStringLiteral("/bin/sh");
  if (!m_environment.quit) m_environment.quit = [] { QCoreApplication::quit(); };
  // The store reads its one file alone: a language list kept anywhere else does not count.
  m_settings =
      m_environment.settings ? m_environment.settings : std::make_shared<Platform::SettingsStore>();
  // Read once here; m_launched never changes afterwards, which is what makes needsRestart mean a
  // pending restart.
  m_launched = choiceFromStored(m_settings->value(storedKey));
  m_choice = m_launched;
}

QString LanguageSetting::rawValue(Choice choice) { return QString::fromLatin1(row(choice).raw); }

std::optional<LanguageSetting::Choice> LanguageSetting::choiceFromRaw(const QString& raw) {
  for (const ChoiceRow& r : choiceTable) {
    if (raw == QLatin1String(r.raw)) return r.choice;
  }
  return std::nullopt;
}

QString LanguageSetting::title(Choice choice) {
  return QCoreApplication::translate("LanguageSetting", row(choice).title);
}

// An unknown raw value yields an empty string rather than a title.
QString LanguageSetting::title(const QString& raw) {
  const std::optional<Choice> choice = choiceFromRaw(raw);
  return choice ? title(*choice) : QString();
}

QStringList LanguageSetting::choiceNames() {
  QStringList names;
  for (Choice choice : allChoices) names.append(rawValue(choice));
  return names;
}

LanguageSetting::Choice LanguageSetting::choiceFromStored(const QVariant& stored) {
  // A stored value of any other type, such as a plain string "en", is treated as no choice: the
  // system's languages.
  if (!isListOfStrings(stored)) return Choice::system;
  const QStringList list = stored.toStringList();
  if (list.isEmpty()) return Choice::system;
  // Only the first list element is matched, and it must match exactly: ["en-GB"] gives system,
  // ["en", "pt-PT"] gives English.
  return choiceFromRaw(list.first()).value_or(Choice::system);
}

void LanguageSetting::setChoice(Choice choice) {
  // The system choice is stored as the key's absence, so the next start falls through to the
  // system's language list.
  if (choice == Choice::system) {
    m_settings->remove(storedKey);
  } else {
    m_settings->set(storedKey, QStringList{rawValue(choice)});
  }
  // The store is written before this check, so picking the current choice again still rewrites it;
  // only a real change emits choiceChanged.
  if (choice == m_choice) return;
  m_choice = choice;
  emit choiceChanged();
}

void LanguageSetting::setChoiceName(const QString& raw) {
  if (const std::optional<Choice> choice = choiceFromRaw(raw)) setChoice(*choice);
}

void LanguageSetting::relaunch() {
  // The next start reads the choice from the file.
  m_settings->waitForWrites();
  // The program's path reaches the script as $0, never as part of the script's text, so no
  // character in it can change the command.
  QProcess::startDetached(
      m_environment.shell,
      {QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\""),
       m_environment.programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                           : m_environment.programPath});
  // Runs whether or not startDetached succeeded; its result is not checked.
  m_environment.quit();
}
