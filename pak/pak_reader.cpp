#include "pak/pak_reader.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pak {
namespace {

// The directory is read in slices of this many entries, so that a lookup
// needs little memory whatever the directory's length.
constexpr std::size_t ENTRIES_PER_SLICE = 1024;

}  // namespace

PakFault CheckPakFile(std::uint64_t file_length, const PakHeader& header) {
    if (file_length < PAK_HEADER_SIZE)
        return PakFault::TOO_SHORT;
    if (header.Signature != PAK_SIGNATURE)
        return PakFault::BAD_SIGNATURE;
    if (header.DictLength == 0 || header.DictLength % PAK_ENTRY_SIZE != 0)
        return PakFault::BAD_DICT_LENGTH;
    // Summed in 64 bits: a 32-bit sum could wrap and pass the check.
    const std::uint64_t dict_end = std::uint64_t{header.DictOffset} + header.DictLength;
    if (header.DictOffset < PAK_HEADER_SIZE || dict_end > file_length)
        return PakFault::DICT_MISLOCATED;
    if (file_length > PAK_MAX_FILE_LENGTH)
        return PakFault::TOO_LARGE;
    return PakFault::NONE;
}

std::optional<PakArchive> PakArchive::OpenFound(const std::string& name, const std::string& path,
                                                PakProblem& problem) {
    const auto fail = [&](PakFault fault, platform::SystemError error = {}) {
        problem = {fault, name, error};
        return std::nullopt;
    };
    std::optional<ReadOnlyFile> file;
    platform::SystemError error;
    const ReadOnlyFile::OpenStatus status = ReadOnlyFile::Open(path, file, error);
    if (status == ReadOnlyFile::OpenStatus::NO_HANDLE)
        return fail(PakFault::NO_HANDLE);
    // A file that was found but that the system will not open (no read
    // permission, say) is named with the system's reason.
    if (status == ReadOnlyFile::OpenStatus::UNOPENABLE && error)
        return fail(PakFault::READ_FAILED, error);
    // One that has stopped being an ordinary file counts as 0 bytes long.
    const std::uint64_t length = file ? file->Length() : 0;

    std::array<std::uint8_t, PAK_HEADER_SIZE> head{};
    if (length >= PAK_HEADER_SIZE) {
        const ReadResult read = file->ReadAt(0, head);
        if (read.Error)
            return fail(PakFault::READ_FAILED, read.Error);
    }
    const PakHeader header = DecodePakHeader(head);
    if (const PakFault fault = CheckPakFile(length, header); fault != PakFault::NONE)
        return fail(fault);
    return PakArchive(std::move(*file), header, path);
}

std::optional<PakEntry> PakArchive::FindEntry(std::string_view lookup_name,
                                              platform::SystemError& error) const {
    error = {};
    std::vector<std::uint8_t> slice(ENTRIES_PER_SLICE * PAK_ENTRY_SIZE);
    const std::uint32_t count = EntryCount();
    for (std::uint32_t first = 0; first < count; first += ENTRIES_PER_SLICE) {
        const std::size_t entries = std::min<std::size_t>(ENTRIES_PER_SLICE, count - first);
        const std::span<std::uint8_t> bytes(slice.data(), entries * PAK_ENTRY_SIZE);
        const ReadResult read =
            file_.ReadAt(std::uint64_t{header_.DictOffset} + first * PAK_ENTRY_SIZE, bytes);
        if (read.Error) {
            error = read.Error;
            return std::nullopt;
        }
        // The checks put the directory inside the file; zeros stand in for a
        // file that shrank since then.
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read.Bytes), bytes.end(), 0);
        for (std::size_t i = 0; i < entries; ++i) {
            const PakEntry entry =
                DecodePakEntry(bytes.subspan(i * PAK_ENTRY_SIZE).first<PAK_ENTRY_SIZE>());
            if (LookupName(entry.Name) == lookup_name)
                return entry;
        }
    }
    return std::nullopt;
}

ReadResult PakArchive::ReadMemberInto(const PakEntry& entry, std::span<std::uint8_t> zeroed) const {
    return file_.ReadAt(entry.Offset,
                        zeroed.first(std::min<std::size_t>(zeroed.size(), entry.Size)));
}

}  // namespace pak
