#include "pak/load_file_chunk.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "common/console.h"
#include "common/files.h"
#include "pak/pak_reader.h"
#include "pak/read_only_file.h"

namespace pak {
namespace {

constexpr std::string_view PREFIX = "s_LoadFileChunk: ";

// The same minimum as the archive header's; it applies to every plain file.
constexpr std::uint64_t MIN_PLAIN_FILE_LENGTH = 12;

void PrintNamed(std::string_view before, std::string_view name, std::string_view after) {
    std::string line(PREFIX);
    line += before;
    line += name;
    line += after;
    common::u_PrintLine(line);
}

void PrintReadFailure(const std::string& file_name, int error) {
    common::u_PrintLine(PakProblemMessage(PakProblem::READ_FAILED, PREFIX, file_name, error));
}

// Hands a filled block to the buffer, releasing what it held before.
void Fill(ByteBuffer& buffer, ByteBlock data, std::uint32_t size) {
    s_FreeBuffer(buffer);
    buffer.Size = size;
    buffer.Pos = 0;
    buffer.Data = std::move(data);
}

bool LoadWholeFile(const std::string& file_name, const std::string& path, ByteBuffer& buffer) {
    std::optional<ReadOnlyFile> file;
    if (ReadOnlyFile::Open(path, file) == ReadOnlyFile::OpenStatus::NO_HANDLE) {
        common::u_PrintLine(PakProblemMessage(PakProblem::NO_HANDLE, PREFIX, file_name));
        return false;
    }
    // A file that cannot be opened counts as 0 bytes long.
    const std::uint64_t length = file ? file->Length() : 0;
    if (length < MIN_PLAIN_FILE_LENGTH) {
        PrintNamed("File is empty!", "", "");
        return false;
    }
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        PrintNamed("'", file_name, "' is too large (4 GiB or more)");
        return false;
    }
    ByteBlock data = AllocateZeroedBlock(static_cast<std::size_t>(length));
    if (!data) {
        PrintNamed("not enough memory for '", file_name, "'");
        return false;
    }
    const ReadResult read =
        file->ReadAt(0, std::span(data.get(), static_cast<std::size_t>(length)));
    if (read.error != 0) {
        PrintReadFailure(file_name, read.error);
        return false;
    }
    Fill(buffer, std::move(data), static_cast<std::uint32_t>(length));
    return true;
}

bool LoadMember(const std::string& file_name, const std::string& member_name, ByteBuffer& buffer) {
    const std::optional<PakArchive> archive = PakArchive::Open(file_name, PREFIX);
    if (!archive)
        return false;
    int error = 0;
    const std::optional<PakEntry> entry = archive->FindEntry(member_name, error);
    if (error != 0) {
        PrintReadFailure(file_name, error);
        return false;
    }
    if (!entry) {
        PrintNamed("unable to find '", member_name, "'");
        return false;
    }
    // An empty member leaves the buffer empty, as a fresh one is.
    ByteBlock data = entry->Size == 0 ? ByteBlock() : AllocateZeroedBlock(entry->Size);
    if (entry->Size != 0 && !data) {
        PrintNamed("not enough memory for '", member_name, "'");
        return false;
    }
    const ReadResult read = archive->ReadMemberInto(*entry, std::span(data.get(), entry->Size));
    if (read.error != 0) {
        PrintReadFailure(file_name, read.error);
        return false;
    }
    Fill(buffer, std::move(data), entry->Size);
    return true;
}

}  // namespace

bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     ByteBuffer& buffer) {
    // Both modes search for the file first, so that a missing archive and a
    // missing plain file read alike.
    const std::string path = common::u_ResolveFileName(file_name);
    if (path.empty()) {
        common::u_PrintLine(PakProblemMessage(PakProblem::NOT_FOUND, PREFIX, file_name));
        return false;
    }
    if (member_name.empty())
        return LoadWholeFile(file_name, path, buffer);
    return LoadMember(file_name, member_name, buffer);
}

}  // namespace pak
