/*
 * Picks the interface language once at start-up and applies it. An explicit Portuguese or English
 * choice decides directly; the system choice looks only at the first UI language. The settings
 * overload reads the stored choice and the system's UI languages, then hands them to the explicit
 * overload. That overload sets the default locale and, for English only, loads and installs the
 * built-in table.
 */
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// The compiled English table, built into the program.
constexpr auto englishTable = ":/i18n/nimbra_en.qm";

// Keeps the system locale when it already speaks the chosen language, so its regional formats
// stay: a pt_BR system with Portuguese chosen keeps pt_BR, while an en_GB system with Portuguese
// chosen gets pt_PT.
QLocale localeFor(InterfaceLanguage language) {
  const QLocale system = QLocale::system();
  if (language == InterfaceLanguage::portuguese) {
    if (system.language() == QLocale::Portuguese) return system;
    return QLocale(QLocale::Portuguese, QLocale::Portugal);
  }
  if (system.language() == QLocale::English) return system;
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

InterfaceLanguage interfaceLanguage(LanguageSetting::Choice launched,
                                    const QStringList& uiLanguages) {
  switch (launched) {
    case LanguageSetting::Choice::portuguese:
      return InterfaceLanguage::portuguese;
    case LanguageSetting::Choice::english:
      return InterfaceLanguage::english;
    case LanguageSetting::Choice::system:
      break;
  }
  // Only the first, most wanted language counts: a list of en_GB then pt_PT gives English, and an
  // empty list also gives English.
  if (!uiLanguages.isEmpty() && QLocale(uiLanguages.first()).language() == QLocale::Portuguese) {
    return InterfaceLanguage::portuguese;
  }
  return InterfaceLanguage::english;
}

InterfaceLanguage installInterfaceLanguage(QCoreApplication& app,
                                           const Platform::SettingsStore& settings) {
  return installInterfaceLanguage(
      app, LanguageSetting::choiceFromStored(settings.value(LanguageSetting::storedKey)),
      QLocale::system().uiLanguages());
}

InterfaceLanguage installInterfaceLanguage(QCoreApplication& app, LanguageSetting::Choice launched,
                                           const QStringList& uiLanguages) {
  const InterfaceLanguage language = interfaceLanguage(launched, uiLanguages);
  // Set before any translation loads, so every later QLocale() built for number or size formatting
  // picks up this locale.
  QLocale::setDefault(localeFor(language));
  if (language == InterfaceLanguage::english) {
    // Parented to the application, so it lives as long as the app once installed; on a failed load
    // it is deleted at once and the Portuguese key texts show.
    auto* table = new QTranslator(&app);
    // The table is part of the program; were it unreadable, the Portuguese texts would show.
    if (table->load(QString::fromLatin1(englishTable))) {
      QCoreApplication::installTranslator(table);
    } else {
      delete table;
    }
  }
  return language;
}
