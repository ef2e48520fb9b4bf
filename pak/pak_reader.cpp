#include "pak/pak_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/platform/system_error.h"

namespace pak {
namespace {

// The directory is read in slices of this many entries, so that a lookup
// needs little memory whatever the directory's length.
constexpr std::size_t ENTRIES_PER_SLICE = 1024;

std::string QuotedNameMessage(std::string_view prefix, std::string_view name,
                              std::string_view ending) {
    std::string line(prefix);
    line += '\'';
    line += name;
    line += ending;
    return line;
}

std::string PrefixedMessage(std::string_view prefix, std::string_view text) {
    std::string line(prefix);
    line += text;
    return line;
}

}  // namespace

PakProblem CheckPakFile(std::uint64_t file_length, const PakHeader& header) {
    if (file_length < PAK_HEADER_SIZE)
        return PakProblem::TOO_SHORT;
    if (header.Signature != PAK_SIGNATURE)
        return PakProblem::BAD_SIGNATURE;
    if (header.DictLength == 0 || header.DictLength % PAK_ENTRY_SIZE != 0)
        return PakProblem::BAD_DICT_LENGTH;
    // Summed in 64 bits: a 32-bit sum could wrap and pass the check.
    const std::uint64_t dict_end = std::uint64_t{header.DictOffset} + header.DictLength;
    if (header.DictOffset < PAK_HEADER_SIZE || dict_end > file_length)
        return PakProblem::DICT_MISLOCATED;
    if (file_length > PAK_MAX_FILE_LENGTH)
        return PakProblem::TOO_LARGE;
    return PakProblem::NONE;
}

std::string PakProblemMessage(PakProblem problem, std::string_view prefix, std::string_view name,
                              int error) {
    switch (problem) {
        case PakProblem::NONE:
            return "";
        case PakProblem::NO_HANDLE:
            return PrefixedMessage(prefix, "No handle available");
        case PakProblem::NOT_FOUND:
            return QuotedNameMessage(prefix, name, "' no found!");
        case PakProblem::TOO_SHORT:
            return PrefixedMessage(prefix, "PAK is NULL!");
        case PakProblem::BAD_SIGNATURE:
            return PrefixedMessage(prefix, "PAK invalid signature!");
        case PakProblem::BAD_DICT_LENGTH:
            return PrefixedMessage(prefix, "file dictionary is empty or corrupted!");
        case PakProblem::DICT_MISLOCATED:
            return PrefixedMessage(prefix, "file dictionary mislocated!");
        case PakProblem::TOO_LARGE:
            return QuotedNameMessage(prefix, name,
                                     "' is too large (positions past 2 GiB are not supported)");
        case PakProblem::READ_FAILED: {
            std::string line = PrefixedMessage(prefix, "cannot read '");
            line += name;
            line += "': ";
            line += platform::ErrorText(error);
            return line;
        }
    }
    return "";
}

std::optional<PakArchive> PakArchive::Open(const std::string& name, std::string_view prefix) {
    const auto fail = [&](PakProblem problem, int error = 0) {
        common::u_PrintLine(PakProblemMessage(problem, prefix, name, error));
        return std::nullopt;
    };
    std::string path = common::u_ResolveFileName(name);
    if (path.empty())
        return fail(PakProblem::NOT_FOUND);

    std::optional<ReadOnlyFile> file;
    const ReadOnlyFile::OpenStatus status = ReadOnlyFile::Open(path, file);
    if (status == ReadOnlyFile::OpenStatus::NO_HANDLE)
        return fail(PakProblem::NO_HANDLE);
    // A file that was found but cannot be opened counts as 0 bytes long.
    const std::uint64_t length = file ? file->Length() : 0;

    std::array<std::uint8_t, PAK_HEADER_SIZE> head{};
    if (length >= PAK_HEADER_SIZE) {
        const ReadResult read = file->ReadAt(0, head);
        if (read.error != 0)
            return fail(PakProblem::READ_FAILED, read.error);
    }
    const PakHeader header = DecodePakHeader(head);
    const PakProblem problem = CheckPakFile(length, header);
    if (problem != PakProblem::NONE)
        return fail(problem);
    return PakArchive(std::move(*file), header, std::move(path));
}

std::optional<PakEntry> PakArchive::FindEntry(std::string_view lookup_name, int& error) const {
    error = 0;
    std::vector<std::uint8_t> slice(ENTRIES_PER_SLICE * PAK_ENTRY_SIZE);
    const std::uint32_t count = EntryCount();
    for (std::uint32_t first = 0; first < count; first += ENTRIES_PER_SLICE) {
        const std::size_t entries = std::min<std::size_t>(ENTRIES_PER_SLICE, count - first);
        const std::span<std::uint8_t> bytes(slice.data(), entries * PAK_ENTRY_SIZE);
        const ReadResult read =
            file_.ReadAt(std::uint64_t{header_.DictOffset} + first * PAK_ENTRY_SIZE, bytes);
        if (read.error != 0) {
            error = read.error;
            return std::nullopt;
        }
        // The checks put the directory inside the file; zeros stand in for a
        // file that shrank since then.
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read.bytes), bytes.end(), 0);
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
