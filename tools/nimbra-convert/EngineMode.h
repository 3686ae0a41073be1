// nimbra-convert --out DIR: each photo converted in turn by the engine into one folder.
#pragma once

#include <QStringList>

#include "Options.h"
#include "Output.h"
#include "StopSignals.h"

// Converts the photos that `paths` stand for (folders walked as the session walks them, each
// photo once), one at a time with the thread budget of all the application's conversions, and
// writes each as it ends. A stop request ends the running encoder and cancels the rest.
// Needs a QCoreApplication.
void runEngineMode(const Invocation& invocation, const QStringList& paths, Output& output,
                   StopSignals& stop);

// The encoder threads the application gives all its conversions together on this machine.
int applicationThreadBudget();
