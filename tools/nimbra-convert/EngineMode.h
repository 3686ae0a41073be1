// Converting each photo of the command line in turn through the engine.
#pragma once

#include <ostream>

#include "CommandLine.h"

// Writes one line per photo: "done <photo> -> <output> <originalBytes> <newBytes>",
// "skipped <photo>: <message>" or "failed <photo>: <message>". Returns the exit status.
int runEngineMode(const CommandLine& command, std::ostream& out);
