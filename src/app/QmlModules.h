// The QML modules linked into a program; include once in the program's main file.
#pragma once

#include <QtQml/qqmlextensionplugin.h>

#include <QQuickStyle>

Q_IMPORT_QML_PLUGIN(Nimbra_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_ReportPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_ComparePlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_BackdropPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_AboutPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_MainPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_AppPlugin)
Q_IMPORT_QML_PLUGIN(Nimbra_StylePlugin)

// The controls' style of every window; set before the first QML engine is made.
inline void useNimbraStyle() { QQuickStyle::setStyle(QStringLiteral("Nimbra.Style")); }
