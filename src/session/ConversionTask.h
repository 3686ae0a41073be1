// One conversion of the session with all the file work around it, run off the main thread: the
// previous result set aside, the conversion itself, and, when originals are replaced, the proof
// of the result, the original to the Trash and the result into its place, then the clean-up.
// Each step that touches a user's file is recorded in the journal before it is taken, so that a
// crash at any moment leaves nothing that the next start cannot settle. The model sees only the
// outcome, as plain values.
#pragma once

#include <QString>
#include <optional>
#include <stop_token>

#include "Converter.h"
#include "PlatformServices.h"
#include "WorkJournal.h"

struct ConversionPlan {
  QString workID;  // a UUID: names the record and every work file
  QString photo;
  QString destination;  // the output folder, or the work folder when the original is replaced
  bool replaceOriginal = false;
  std::optional<QString> previousOutput;  // an earlier result of the photo, to be replaced
  JXLConverter::ConvertOptions options;   // with options.workID = workID
  JXLConverter::EncoderLocations encoders;
  // Decode the result completely (and rebuild a losslessly kept JPEG) before the original goes
  // to the Trash. Off only to measure what the proof costs.
  bool proveResult = true;
};

struct ConversionOutcome {
  JXLConverter::Expected<JXLConverter::ConversionOutput> result;
  std::optional<QString> trashedOriginal;
};

// Runs the plan to its end on the calling thread. Cancelling `stop` ends the encoder; the
// file work that follows a finished conversion is not interrupted.
ConversionOutcome runConversion(const ConversionPlan& plan, std::stop_token stop,
                                WorkJournal& journal, Platform::Trash* trash);
