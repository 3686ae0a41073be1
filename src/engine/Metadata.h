// Carrying a photo's metadata over to a result whose encoder dropped it.
#pragma once

#include <filesystem>
#include <string>

#include "Result.h"

namespace JXLConverter {

// Merges the EXIF, GPS, IPTC and XMP metadata of `source` into the JPEG at `jpeg` without
// re-encoding its image data, through a hidden copy ".UUID.jpg" beside it that then replaces
// it (hiddenMetadataCopy; `workID` is the UUID, a fresh one when empty). With `resetOrientation`
// the copied orientation says 1, because the pixels are upright. A source without metadata leaves
// the JPEG untouched. Fails with encoderFailed "Não foi possível copiar os metadados", or with the
// system's error of the final replace (the hidden copy then stays).
Expected<void> copyMetadata(const std::filesystem::path& source, const std::filesystem::path& jpeg,
                            bool resetOrientation, const std::string& workID = {});

std::filesystem::path hiddenMetadataCopy(const std::filesystem::path& folder,
                                         const std::string& workID);

}  // namespace JXLConverter
