// Every byte count the user reads goes through here.
#pragma once

#include <QString>
#include <QtGlobal>

// The file manager's style of size, in the interface language's locale.
QString fileSizeString(qint64 bytes);
