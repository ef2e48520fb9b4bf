#include "imaging/whole_file_writer.h"

#include <optional>

#include "common/platform/file.h"
#include "common/platform/file_system.h"
#include "common/platform/system_error.h"

namespace imaging {
namespace {

// The temporary file is "." + the name + this + six random characters.
constexpr const char* TEMPORARY_TAG = ".new-";

platform::SystemError Fail(platform::SystemError error, std::string* reason) {
    if (reason)
        *reason = platform::ErrorText(error);
    return error;
}

}  // namespace

platform::SystemError WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                     std::string* reason) {
    // The bytes go to a new file of our own beside the name, which no link
    // can lead elsewhere; only the complete file takes the name, in one step.
    std::optional<platform::File> file;
    std::string temporary;
    if (const platform::SystemError error =
            platform::File::CreateTemporaryBeside(name, TEMPORARY_TAG, file, temporary))
        return Fail(error, reason);
    // Shown, with the permissions of a file made by name, only once written.
    platform::SystemError error = file->Write(bytes);
    if (!error)
        error = file->SetDefaultPermissions();
    if (!error)
        error = file->Sync();
    const platform::SystemError closed = file->Close();
    if (!error)
        error = closed;
    if (!error)
        error = platform::ReplaceFile(temporary, name);
    if (!error)
        return {};
    platform::RemoveFile(temporary);
    return Fail(error, reason);
}

}  // namespace imaging
