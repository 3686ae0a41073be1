// Settling the work that a Nimbra which ended abruptly (a crash, a kill, a logout, a power cut)
// left in flight, to the state the user would have chosen. Called first thing at every start of
// the application and of `nimbra-convert --session`, before any conversion.
#pragma once

#include <QString>

#include "WorkJournal.h"

// Settles every record of the journal whose process no longer runs (records of a running
// Nimbra are left alone) and removes it:
//  - a result that reached its original's place stays there, and the original stays in the
//    Trash; otherwise the original is put back at its place from the Trash (its Trash record
//    removed, never over a file that has taken the place). An original that is neither at its
//    place nor in the Trash any more is not lost with its result: the result takes its place.
//  - a previous result that was set aside comes back unless its new result is in place; where
//    its place has been taken meanwhile, it comes back under the next free name.
//  - work folders and partial files are removed.
// Only Nimbra's own work files are ever deleted: paths that carry the record's work ID.
// Returns the number of records settled.
int resolveUnfinishedWork(const QString& journalFolder = defaultJournalFolder());

// Settles one record as above, whatever its process; for the journal and its tests.
void resolveRecord(const WorkRecord& record);
