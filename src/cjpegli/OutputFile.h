// Writing the finished JPEG so that the output holds it whole or not at all, whatever ends the
// encoder, and with the system's own reason when the disk refuses it.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Writes `bytes` as the file `output`. A new file appears there only once complete; an earlier
// file of that name is replaced in one step. A failure leaves nothing of the new file behind,
// and an encoder killed while writing leaves nothing either where the file system can hold a
// file without a name (ext4, XFS, Btrfs, tmpfs; elsewhere a hidden file beside the output holds
// it until the rename). An output that exists and is no regular file (a device, a pipe) is
// written into as it is. The error is the system's, from the step that failed (open, write,
// close, rename).
std::error_code writeOutputFile(const std::filesystem::path& output, std::string_view bytes);
