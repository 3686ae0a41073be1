#include "ConversionTask.h"

#include <QDateTime>
#include <QFileInfo>

#include "DiskSync.h"
#include "Paths.h"
#include "Placement.h"
#include "ResultProof.h"

namespace {

using JXLConverter::ConversionOutput;
using JXLConverter::Expected;

// Proves the converted file, then gives the original up for it.
ConversionOutcome replaceWithResult(const ConversionPlan& plan, const ConversionOutput& converted,
                                    const std::optional<JXLConverter::FileVersion>& photoVersion,
                                    WorkRecord& record, WorkJournal& journal,
                                    Platform::Trash* trash) {
  if (plan.proveResult) {
    const auto photo = toFsPath(plan.photo);
    const auto proven = JXLConverter::proveResult(
        converted.output, photo,
        {.rebuildsOriginal = JXLConverter::keepsJpegExactly(photo, plan.options),
         .threads = plan.options.threads});
    if (!proven) return {proven.error(), std::nullopt};
  }
  // An original saved again since its conversion began holds what the result does not.
  if (JXLConverter::FileVersion::of(toFsPath(plan.photo)) != photoVersion)
    return {JXLConverter::ConversionError::photoChanged(), std::nullopt};
  const ReplacementSteps steps{
      .beforeTrash =
          [&] {
            record.trashedAfter = QDateTime::currentMSecsSinceEpoch();
            return journal.write(record, true);
          },
      .beforePlacing =
          [&](const QString& trashLocation, const QString& finalPath) {
            record.trashLocation = trashLocation;
            record.finalPath = finalPath;
            return journal.write(record, true);
          },
  };
  const auto replaced = replaceOriginal(trash, plan.photo, converted, steps);
  if (!replaced) return {replaced.error(), std::nullopt};
  return {replaced.value().output, replaced.value().trashedOriginal};
}

}  // namespace

ConversionOutcome runConversion(const ConversionPlan& plan, std::stop_token stop,
                                WorkJournal& journal, Platform::Trash* trash) {
  const auto photo = toFsPath(plan.photo);
  const auto destination = toFsPath(plan.destination);
  const auto photoVersion = JXLConverter::FileVersion::of(photo);

  WorkRecord record;
  record.id = plan.workID;
  record.photo = plan.photo;
  if (plan.replaceOriginal) record.workFolder = plan.destination;
  for (const auto& file : JXLConverter::workFilesOf(photo, destination, plan.options))
    record.partialFiles.append(fromFsPath(file));
  if (plan.previousOutput && QFileInfo::exists(*plan.previousOutput)) {
    record.previousOutput = *plan.previousOutput;
    record.setAside = setAsideName(record.previousOutput, plan.workID);
  }
  // On the disk before the first work file exists: a record lost to a power cut would leave this
  // conversion's hidden files beside the user's photos for good.
  const bool recorded = journal.write(record, true);
  if (!recorded && plan.replaceOriginal) return {journalUnavailable(), std::nullopt};
  // Without a record, nothing is set aside: the new result then simply replaces the old one.
  const bool setAsideDone =
      recorded && !record.setAside.isEmpty() && setAside(record.previousOutput, record.setAside);

  ConversionOutcome outcome{
      JXLConverter::convert(photo, destination, plan.options, stop, plan.encoders), std::nullopt};
  if (outcome.result) {
    record.result = fromFsPath(outcome.result.value().output);
    if (plan.replaceOriginal) {
      outcome =
          replaceWithResult(plan, outcome.result.value(), photoVersion, record, journal, trash);
    } else if (setAsideDone) {
      // The earlier result goes once the new one is on the disk, so that a power cut never
      // leaves an empty or partial file in its place.
      syncToDisk(record.result);
      syncToDisk(QFileInfo(record.result).absolutePath());
      // The new result is in place: from here on, a crash costs the earlier one.
      journal.write(record, false);
    }
  }

  bool settled = !plan.replaceOriginal || removeWorkFolder(plan.destination);
  if (setAsideDone)
    settled =
        settleSetAside(record.setAside, record.previousOutput, outcome.result.ok()) && settled;
  // A file that could not be settled now keeps its record, for the next start to settle.
  if (settled) journal.clear(record);
  return outcome;
}
