#pragma once
// Opening a PAK archive for reading: the checks every reader makes, in one
// order, before it trusts the directory.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pak/pak_format.h"
#include "pak/pak_problem.h"
#include "pak/read_only_file.h"

namespace pak {

// The checks on a file's length and its header, in order. `header` is only
// looked at when the file is at least PAK_HEADER_SIZE bytes long.
PakFault CheckPakFile(std::uint64_t file_length, const PakHeader& header);

// An archive that has passed the checks, open for reading until the object
// goes out of scope.
class PakArchive {
  public:
    // Opens and checks the archive found at `path` (see
    // common::u_ResolveFileName). On a failure returns nothing and sets
    // `problem`, which names the archive as `name` gives it.
    static std::optional<PakArchive> OpenFound(const std::string& name, const std::string& path,
                                               PakProblem& problem);

    const PakHeader& Header() const { return header_; }
    std::uint64_t Length() const { return file_.Length(); }
    std::uint32_t EntryCount() const { return header_.DictLength / PAK_ENTRY_SIZE; }
    // The file actually opened: the name, or its match in another letter case.
    const std::string& Path() const { return path_; }
    const ReadOnlyFile& File() const { return file_; }

    // The first entry whose lookup name equals `lookup_name` byte for byte;
    // entries after it are not read. `error` is set when a read failed.
    std::optional<PakEntry> FindEntry(std::string_view lookup_name,
                                      platform::SystemError& error) const;

    // Reads a member into a block of at most entry.Size bytes that is
    // already zero: bytes that lie past the end of the file stay zero.
    ReadResult ReadMemberInto(const PakEntry& entry, std::span<std::uint8_t> zeroed) const;

  private:
    PakArchive(ReadOnlyFile file, PakHeader header, std::string path)
        : file_(std::move(file)), header_(header), path_(std::move(path)) {}

    ReadOnlyFile file_;
    PakHeader header_;
    std::string path_;
};

}  // namespace pak
