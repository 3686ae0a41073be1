// Nimbra's preferences file: one JSON object whose values keep their types across a write and
// a read (booleans, integers, doubles, strings, lists, maps and URLs), so that reading a
// preference gives back exactly what was assigned.
#pragma once

#include <QSettings>
#include <QString>

namespace Platform {

// The JSON storage format for QSettings, registered on first use (safe from any thread).
// A file that cannot be parsed reads as empty; QSettings writes through QSaveFile, so an
// interrupted write never leaves a half-written file behind.
QSettings::Format jsonSettingsFormat();

// The user's configuration folder + "/nimbra/nimbra.json".
QString defaultSettingsPath();

}  // namespace Platform
