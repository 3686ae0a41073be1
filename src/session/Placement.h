// Where results land and what happens to the files around them: the destination folder, the
// replacement of an original, the hidden work folder, and a previous result set aside while
// its photo is converted again.
#pragma once

#include <QString>
#include <optional>

#include "PlatformServices.h"
#include "Result.h"
#include "Vocabulary.h"

// The photo's "Resized" subfolder, or the custom folder when one is chosen and in use.
QString outputFolderFor(const QString& photo, bool useCustomFolder,
                        const std::optional<QString>& customFolder);

// A new hidden work folder beside the photo (".nimbra-work-" + UUID); not created here.
QString newWorkFolder(const QString& photo);

// Removes a work folder once its item has ended, but only when nothing is left in it.
void removeWorkFolder(const QString& folder);

// Hides a previous result under ".name.UUID.nimbra-old" in its folder while its photo is
// converted again. None when there is nothing to set aside or the move fails.
std::optional<QString> setAside(const QString& previousOutput);
// Deletes the set-aside file when the new conversion succeeded, and puts it back otherwise.
// Housekeeping: failures leave the hidden file where it is.
void settleSetAside(const QString& setAsidePath, const QString& previousOutput, bool succeeded);

struct Replacement {
  JXLConverter::ConversionOutput output;   // the result at the original's place
  std::optional<QString> trashedOriginal;  // where the original now lies, when known
};

// Moves the original to the Trash and the converted file (in the work folder) to the
// original's place, under the original's base name. When the second move fails, the original
// is put back from the Trash and the converted file is deleted.
JXLConverter::Expected<Replacement> replaceOriginal(
    Platform::Trash* trash, const QString& original,
    const JXLConverter::ConversionOutput& converted);
