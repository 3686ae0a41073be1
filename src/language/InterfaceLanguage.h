// The table the interface takes its texts from, chosen once at start-up: the Portuguese texts
// are the keys themselves, English comes from the compiled English table.
#pragma once

#include <QStringList>

#include "LanguageSetting.h"

class QCoreApplication;

enum class InterfaceLanguage { portuguese, english };

// The interface language for the choice in force and the user's languages (most wanted first):
// for the system's choice, Portuguese when the first language is Portuguese of any region, and
// English for every other language.
InterfaceLanguage interfaceLanguage(LanguageSetting::Choice launched,
                                    const QStringList& uiLanguages);

// Installs the English table when the interface is English, and makes the interface
// language's locale the default one, so that numbers and byte counts read as the texts do (the
// system's own locale where it speaks that language). For the choice stored in `settings` and
// the system's language list; call it once, right after the application object is made and
// before any window or text exists.
InterfaceLanguage installInterfaceLanguage(QCoreApplication& app,
                                           const Platform::SettingsStore& settings);
InterfaceLanguage installInterfaceLanguage(QCoreApplication& app, LanguageSetting::Choice launched,
                                           const QStringList& uiLanguages);
