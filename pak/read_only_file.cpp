/*
 * Opens an ordinary file and serves bounded reads from it. The length is taken once at opening and
 * kept with the handle, so later reads are cut to that figure.
 */
#include "pak/read_only_file.h"

#include <algorithm>

#include "common/platform/system_error.h"

namespace pak {

ReadOnlyFile::OpenStatus ReadOnlyFile::Open(const std::string& path,
                                            std::optional<ReadOnlyFile>& file,
                                            platform::SystemError& error) {
    std::optional<platform::File> opened;
    error = platform::File::OpenForRead(path, opened);
    if (error)
        return error == platform::ErrorKind::NO_HANDLE ? OpenStatus::NO_HANDLE
                                                       : OpenStatus::UNOPENABLE;
    // Here `error` is still unset, which tells this case from a failed open.
    if (!opened->IsOrdinary())
        return OpenStatus::UNOPENABLE;
    const std::uint64_t length = opened->Length();
    file.emplace(ReadOnlyFile(std::move(*opened), length));
    return OpenStatus::OPENED;
}

ReadResult ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const {
    // Also keeps the subtraction below from wrapping. With length 10, offset 8 and room for 4, 2
    // bytes are asked for.
    if (offset >= length_)
        return {};
    const std::uint64_t available = std::min<std::uint64_t>(destination.size(), length_ - offset);
    // Stops short should the file have shrunk since it was opened.
    return file_.ReadAt(offset, destination.first(static_cast<std::size_t>(available)));
}

}  // namespace pak
