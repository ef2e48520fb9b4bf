#include "imaging/whole_file_writer.h"

#include <optional>

#include "common/platform/file.h"
#include "common/platform/file_system.h"
#include "common/platform/system_error.h"

namespace imaging {
namespace {

// The temporary file is "." + the name + this + six random characters.
constexpr const char* TEMPORARY_TAG = ".new-";

int Fail(int error, std::string* reason) {
    if (reason)
        *reason = platform::ErrorText(error);
    return error;
}

}  // namespace

int WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                   std::string* reason) {
    // The bytes go to a new file of our own beside the name, which no link
    // can lead elsewhere; only the complete file takes the name, in one step.
    std::optional<platform::File> file;
    std::string temporary;
    if (const int error =
            platform::File::CreateTemporaryBeside(name, TEMPORARY_TAG, file, temporary))
        return Fail(error, reason);
    // Shown, with the permissions of a file made by name, only once written.
    int error = file->Write(bytes);
    if (error == 0)
        error = file->SetDefaultPermissions();
    if (error == 0)
        error = file->Sync();
    const int closed = file->Close();
    if (error == 0)
        error = closed;
    if (error == 0)
        error = platform::ReplaceFile(temporary, name);
    if (error == 0)
        return 0;
    platform::RemoveFile(temporary);
    return Fail(error, reason);
}

}  // namespace imaging
