/*
 * Both writers end in the same sequence: the bytes go into a pending file, that file is put over
 * the name, and the folder is synced last; a failure in either of the first two steps is what the
 * caller gets back.
 */
#include "imaging/whole_file_writer.h"

#include <new>
#include <optional>

#include "common/platform/file_system.h"
#include "common/platform/system_error.h"
#include "imaging/pending_file.h"

namespace imaging {
namespace {

platform::SystemError Fail(platform::SystemError error, std::string* reason) {
    if (reason)
        *reason = platform::ErrorText(error);
    return error;
}

}  // namespace

platform::SystemError WriteWholeFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                     std::string* reason) {
    std::optional<PendingFile> pending;
    platform::SystemError error = PendingFile::Begin(name, bytes, pending);
    // `pending` is dereferenced only after Begin has reported no error.
    if (!error)
        error = pending->PutInPlace();
    if (error)
        return Fail(error, reason);
    // The new file already has its name here, so nothing from this step reaches the caller.
    platform::SyncFolderOf(name);
    return {};
}

platform::SystemError WriteEncodedFile(const std::string& name,
                                       const std::function<std::vector<std::uint8_t>()>& encode,
                                       std::string* reason) {
    std::vector<std::uint8_t> bytes;
    // Only the encoding is guarded, and only against bad_alloc; any other exception from `encode`
    // passes through to the caller.
    try {
        bytes = encode();
    } catch (const std::bad_alloc&) {
        return Fail(platform::ErrorOfKind(platform::ErrorKind::NO_MEMORY), reason);
    }
    return WriteWholeFile(name, bytes, reason);
}

}  // namespace imaging
