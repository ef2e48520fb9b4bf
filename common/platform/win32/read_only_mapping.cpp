#include "common/platform/read_only_mapping.h"

#include <new>
#include <vector>

#include "common/platform/win32/system_error.h"

namespace platform {

// The file's bytes, read in once. A view of the file would keep the archive
// from being replaced until it was gone, and would end the process should
// the file shrink while it is read.
struct ReadOnlyMapping::Storage {
    std::vector<std::uint8_t> bytes;
};

ReadOnlyMapping::ReadOnlyMapping(Key, const std::uint8_t* base, std::size_t length,
                                 std::unique_ptr<Storage> storage)
    : base_(base), length_(length), storage_(std::move(storage)) {}

std::unique_ptr<ReadOnlyMapping> ReadOnlyMapping::Map(const File& file, std::uint64_t length,
                                                      SystemError& error) {
    error = {};
    auto storage = std::make_unique<Storage>();
    try {
        storage->bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        error = ErrorOfKind(ErrorKind::NO_MEMORY);
        return nullptr;
    }
    const ReadResult read = file.ReadAt(0, storage->bytes);
    if (read.Error || read.Bytes != storage->bytes.size()) {
        // A file shorter than it was when opened cannot be read as it was.
        error = read.Error ? read.Error : ErrorFromNative(ERROR_HANDLE_EOF);
        return nullptr;
    }
    const std::uint8_t* base = storage->bytes.data();
    return std::make_unique<ReadOnlyMapping>(Key{}, base, static_cast<std::size_t>(length),
                                             std::move(storage));
}

ReadOnlyMapping::~ReadOnlyMapping() = default;

void ReadOnlyMapping::Release() const {
    // The bytes are this process's own copy; there is nothing to read again.
}

bool ReadOnlyMapping::LostPages() const {
    return false;
}

}  // namespace platform
