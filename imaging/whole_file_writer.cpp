#include "imaging/whole_file_writer.h"

#include <optional>

#include "common/platform/file.h"
#include "common/platform/file_system.h"
#include "common/platform/system_error.h"

namespace imaging {
namespace {

int Fail(int error, std::string* reason) {
    if (reason)
        *reason = platform::ErrorText(error);
    return error;
}

}  // namespace

int WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                   std::string* reason) {
    std::optional<platform::File> file;
    if (const int error = platform::File::CreateOrTruncate(name, file))
        return Fail(error, reason);
    // Devices such as /dev/full are written to but never removed.
    const bool ordinary = file->IsOrdinary();
    int error = file->Write(bytes);
    const int closed = file->Close();
    if (error == 0)
        error = closed;
    if (error == 0)
        return 0;
    if (ordinary)
        platform::RemoveFile(name);
    return Fail(error, reason);
}

}  // namespace imaging
