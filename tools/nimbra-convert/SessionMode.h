// nimbra-convert --session: the photos through the application's session model, with its folder
// walk, scheduler, placement, replacing of originals, reprocessing and session end, and no
// desktop around it.
#pragma once

#include <QStringList>

#include "Options.h"
#include "Output.h"
#include "StopSignals.h"

// First settles whatever an earlier run left in flight (resolveUnfinishedWork). Then runs one
// session over `paths` with preferences of its own, never the user's, and writes each photo as
// it ends and the report at the end; with a reprocessing mode, the lines and the report are
// those of the second session. A stop request stops the session as its stop button does.
// Returns false, before anything else, when no temporary folder can be made for the
// preferences. Needs a QCoreApplication.
bool runSessionMode(const Invocation& invocation, const QStringList& paths, Output& output,
                    StopSignals& stop);
