#include "pak/load_file_chunk.h"

#include <algorithm>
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

// The member's bytes that lie inside a file of `length` bytes.
std::uint32_t PresentBytes(const PakEntry& entry, std::uint64_t length) {
    if (entry.Offset >= length)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.Size, length - entry.Offset));
}

// Hands a filled block to the buffer, releasing what it held before.
void Fill(ByteBuffer& buffer, ByteBlock data, std::uint32_t size) {
    s_FreeBuffer(buffer);
    buffer.Size = size;
    buffer.Pos = 0;
    buffer.Data = std::move(data);
}

// Problems name the file as it was found, which may differ from the name
// asked for in letter case.
PakProblem LoadWholeFile(const std::string& path, ByteBuffer& buffer) {
    std::optional<ReadOnlyFile> file;
    platform::SystemError error;
    const ReadOnlyFile::OpenStatus status = ReadOnlyFile::Open(path, file, error);
    if (status == ReadOnlyFile::OpenStatus::NO_HANDLE)
        return {PakFault::NO_HANDLE, path};
    // A file the system will not open is named with the system's reason;
    // one that has stopped being an ordinary file counts as 0 bytes long.
    if (status == ReadOnlyFile::OpenStatus::UNOPENABLE && error)
        return {PakFault::READ_FAILED, path, error};
    const std::uint64_t length = file ? file->Length() : 0;
    if (length < MIN_PLAIN_FILE_LENGTH)
        return {PakFault::FILE_EMPTY, path};
    if (length > std::numeric_limits<std::uint32_t>::max())
        return {PakFault::FILE_TOO_LARGE, path};
    ByteBlock data = AllocateZeroedBlock(static_cast<std::size_t>(length));
    if (!data)
        return {PakFault::NO_MEMORY, path};
    const ReadResult read =
        file->ReadAt(0, std::span(data.get(), static_cast<std::size_t>(length)));
    if (read.Error)
        return {PakFault::READ_FAILED, path, read.Error};
    Fill(buffer, std::move(data), static_cast<std::uint32_t>(length));
    return {};
}

}  // namespace

PakProblem LoadFoundMember(const std::string& file_name, const std::string& path,
                           const std::string& member_name, ByteBuffer& buffer) {
    PakProblem problem;
    const std::optional<PakArchive> archive = PakArchive::OpenFound(file_name, path, problem);
    if (!archive)
        return problem;
    return LoadMember(*archive, file_name, member_name, buffer);
}

PakProblem LoadMember(const PakArchive& archive, const std::string& file_name,
                      const std::string& member_name, ByteBuffer& buffer) {
    platform::SystemError error;
    const std::optional<PakEntry> entry = archive.FindEntry(member_name, error);
    if (error)
        return {PakFault::READ_FAILED, file_name, error};
    if (!entry)
        return {PakFault::MEMBER_NOT_FOUND, member_name};
    // Only the bytes the file holds are loaded: a member that claims more
    // (up to 4 GiB in a tiny archive) costs no memory for what is not there,
    // and the decoder sees the data end where the file does.
    const std::uint32_t present = PresentBytes(*entry, archive.Length());
    // An empty member leaves the buffer empty, as a fresh one is.
    ByteBlock data = present == 0 ? ByteBlock() : AllocateZeroedBlock(present);
    if (present != 0 && !data)
        return {PakFault::NO_MEMORY, member_name};
    const ReadResult read = archive.ReadMemberInto(*entry, std::span(data.get(), present));
    if (read.Error)
        return {PakFault::READ_FAILED, file_name, read.Error};
    Fill(buffer, std::move(data), present);
    return {};
}

PakProblem LoadFileChunk(const std::string& file_name, const std::string& member_name,
                         ByteBuffer& buffer, std::string* found) {
    // Both modes search for the file first, so that a missing archive and a
    // missing plain file read alike.
    common::FileLookup lookup = common::u_LookUpFile(file_name);
    if (!lookup.Clashing.empty())
        return {PakFault::NAME_CLASH, file_name, {}, std::move(lookup.Clashing)};
    const std::string& path = lookup.Path;
    if (path.empty())
        return {PakFault::NOT_FOUND, file_name};
    if (member_name.empty()) {
        if (found)
            *found = path;
        return LoadWholeFile(path, buffer);
    }
    return LoadFoundMember(path, path, member_name, buffer);
}

}  // namespace pak
