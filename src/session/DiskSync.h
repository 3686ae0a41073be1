// Flushing what was written to the disk itself, so that it survives a power cut.
#pragma once

#include <QString>

// Flushes a file's data, or a folder's entries (a file created, renamed or removed in it).
// False when the path cannot be opened or the flush fails.
bool syncToDisk(const QString& path);
