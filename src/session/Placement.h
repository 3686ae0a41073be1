// Where results land and what happens to the files around them: the destination folder, the
// replacement of an original, the hidden work folder, and a previous result set aside while
// its photo is converted again. Every name made here carries the conversion's work ID (a UUID),
// so that these files can always be told from anything else.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "PlatformServices.h"
#include "Result.h"
#include "Vocabulary.h"

// The photo's "Resized" subfolder, or the custom folder when one is chosen and in use.
QString outputFolderFor(const QString& photo, bool useCustomFolder,
                        const std::optional<QString>& customFolder);

// The hidden work folder beside the photo (".nimbra-work-" + work ID); not created here.
QString newWorkFolder(const QString& photo, const QString& workID);

// Removes a work folder once its item has ended, with whatever the conversion left in it.
// False when the folder is still there.
bool removeWorkFolder(const QString& folder);

// The hidden name ".name.<work ID>.nimbra-old" under which a previous result waits in its folder
// while its photo is converted again.
QString setAsideName(const QString& previousOutput, const QString& workID);
// Moves the previous result to its set-aside name; false when there is nothing to move or the
// move fails.
bool setAside(const QString& previousOutput, const QString& setAsidePath);
// Deletes the set-aside file when the new conversion succeeded, and puts it back otherwise.
// False when the hidden file is still there.
bool settleSetAside(const QString& setAsidePath, const QString& previousOutput, bool succeeded);
// Puts a set-aside result back at its place, or, when a file has taken that place meanwhile,
// beside it under the next free name ("name 2.jxl"), never over it. False when it cannot move.
bool restoreSetAside(const QString& setAsidePath, const QString& previousOutput);

// Moves a file to a name, never over an existing file; false when it cannot.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Moves a file to `preferred`, or, when a file has that name, to the next free "name 2.ext"
// beside it; never over a file. False when it cannot move.
bool moveToFreeName(const QString& from, const QString& preferred);

struct Replacement {
  JXLConverter::ConversionOutput output;   // the result at the original's place
  std::optional<QString> trashedOriginal;  // where the original now lies, when known
};

// What the journal records before each move of a replacement. Returning false stops the
// replacement before that move (as a failure of its own).
struct ReplacementSteps {
  // Before the original goes to the Trash.
  std::function<bool()> beforeTrash;
  // Before the result takes its place: where the original lies (empty when unknown) and the
  // name the result takes.
  std::function<bool(const QString& trashLocation, const QString& finalPath)> beforePlacing;
};

// Moves the original to the Trash and the converted file (in the work folder) to the
// original's place, under the original's base name. The converted file is flushed to the disk
// first, so that no power cut can leave a trashed original beside an empty or partial result,
// and the new place is flushed after. When the second move fails, the original is put back
// from the Trash and the converted file is deleted.
JXLConverter::Expected<Replacement> replaceOriginal(Platform::Trash* trash, const QString& original,
                                                    const JXLConverter::ConversionOutput& converted,
                                                    const ReplacementSteps& steps = {});

// The failure of a step that could not be recorded first.
JXLConverter::ConversionError journalUnavailable();
