// What the session benchmarks share: a session model over a benchmark's own folders, and the
// time it takes to convert the batch to the end of its session.
#pragma once

#include <filesystem>

#include "AppModel.h"

namespace bench {

// Preferences and journal inside `work`; the report follows the last photo at once.
AppModel::Environment sessionEnvironment(const std::filesystem::path& work);

// Seconds from adding `photos` to `model` until its session has ended. Throws when the session
// does not end or fails a photo of the batch.
double timeBatch(AppModel& model, const std::filesystem::path& photos);

}  // namespace bench
