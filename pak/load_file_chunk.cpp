#include "pak/load_file_chunk.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "common/files.h"
#include "pak/pak_reader.h"
#include "pak/read_only_file.h"

namespace pak {
namespace {

// The same minimum as the archive header's; it applies to every plain file.
constexpr std::uint64_t MIN_PLAIN_FILE_LENGTH = 12;

// Hands a filled block to the buffer, releasing what it held before.
void Fill(ByteBuffer& buffer, ByteBlock data, std::uint32_t size) {
    s_FreeBuffer(buffer);
    buffer.Size = size;
    buffer.Pos = 0;
    buffer.Data = std::move(data);
}

PakProblem LoadWholeFile(const std::string& file_name, const std::string& path,
                         ByteBuffer& buffer) {
    std::optional<ReadOnlyFile> file;
    if (ReadOnlyFile::Open(path, file) == ReadOnlyFile::OpenStatus::NO_HANDLE)
        return {PakFault::NO_HANDLE, file_name};
    // A file that cannot be opened counts as 0 bytes long.
    const std::uint64_t length = file ? file->Length() : 0;
    if (length < MIN_PLAIN_FILE_LENGTH)
        return {PakFault::FILE_EMPTY, file_name};
    if (length > std::numeric_limits<std::uint32_t>::max())
        return {PakFault::FILE_TOO_LARGE, file_name};
    ByteBlock data = AllocateZeroedBlock(static_cast<std::size_t>(length));
    if (!data)
        return {PakFault::NO_MEMORY, file_name};
    const ReadResult read =
        file->ReadAt(0, std::span(data.get(), static_cast<std::size_t>(length)));
    if (read.error != 0)
        return {PakFault::READ_FAILED, file_name, read.error};
    Fill(buffer, std::move(data), static_cast<std::uint32_t>(length));
    return {};
}

PakProblem LoadMember(const std::string& file_name, const std::string& path,
                      const std::string& member_name, ByteBuffer& buffer) {
    PakProblem problem;
    const std::optional<PakArchive> archive = PakArchive::OpenFound(file_name, path, problem);
    if (!archive)
        return problem;
    int error = 0;
    const std::optional<PakEntry> entry = archive->FindEntry(member_name, error);
    if (error != 0)
        return {PakFault::READ_FAILED, file_name, error};
    if (!entry)
        return {PakFault::MEMBER_NOT_FOUND, member_name};
    // An empty member leaves the buffer empty, as a fresh one is.
    ByteBlock data = entry->Size == 0 ? ByteBlock() : AllocateZeroedBlock(entry->Size);
    if (entry->Size != 0 && !data)
        return {PakFault::NO_MEMORY, member_name};
    const ReadResult read = archive->ReadMemberInto(*entry, std::span(data.get(), entry->Size));
    if (read.error != 0)
        return {PakFault::READ_FAILED, file_name, read.error};
    Fill(buffer, std::move(data), entry->Size);
    return {};
}

}  // namespace

PakProblem LoadFileChunk(const std::string& file_name, const std::string& member_name,
                         ByteBuffer& buffer) {
    // Both modes search for the file first, so that a missing archive and a
    // missing plain file read alike.
    const std::string path = common::u_ResolveFileName(file_name);
    if (path.empty())
        return {PakFault::NOT_FOUND, file_name};
    if (member_name.empty())
        return LoadWholeFile(file_name, path, buffer);
    return LoadMember(file_name, path, member_name, buffer);
}

}  // namespace pak
