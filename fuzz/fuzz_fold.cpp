// The fold on valid archives built from fuzzed members and names: repeated
// contents, entries that already share their bytes, gaps, a directory first
// or last, junk after it, a member that runs past the end of the file. The
// rewritten archive must be exactly the one the format defines, every
// member's bytes unchanged, and folding it again must change nothing; an
// archive with a member past the end of the file is refused and kept.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/screen_console.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/require.h"
#include "fuzz/scratch_folder.h"
#include "support/pak_bytes.h"
#include "twinfold/shrink_pak.h"

namespace {

using fuzz::Require;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t HEADER = 12;
constexpr std::size_t ENTRY = 64;
constexpr std::size_t NAME = 56;
constexpr std::uint32_t MAX_MEMBERS = 48;
const std::string ARCHIVE = "fold.pak";

// Layout choices, one bit each.
constexpr std::uint8_t DIRECTORY_FIRST = 1;
constexpr std::uint8_t GAPS = 2;
constexpr std::uint8_t TRAILING_JUNK = 4;
constexpr std::uint8_t LAST_RUNS_PAST_END = 8;

struct Entry {
    Bytes name;  // the 56-byte field
    std::uint32_t offset = 0, size = 0;
};

Bytes Archive(const Bytes& data_part, const std::vector<Entry>& entries, bool directory_first,
              std::size_t data_start) {
    std::string directory;
    for (const Entry& entry : entries)
        directory += pak_bytes::Entry(pak_bytes::AsText(entry.name), entry.offset, entry.size);
    const std::string data = pak_bytes::AsText(data_part);
    const std::string header = pak_bytes::Header(
        static_cast<std::uint32_t>(directory_first ? HEADER : data_start + data_part.size()),
        static_cast<std::uint32_t>(directory.size()));
    return pak_bytes::AsBytes(directory_first ? header + directory + data
                                              : header + data + directory);
}

// Builds the archive the input describes.
Bytes BuildArchive(fuzz::FuzzInput& in) {
    const std::uint32_t count = 1 + in.Below(MAX_MEMBERS);
    const std::uint8_t layout = in.Byte();
    const bool directory_first = (layout & DIRECTORY_FIRST) != 0;
    const std::size_t data_start = HEADER + (directory_first ? count * ENTRY : 0);

    std::vector<Entry> entries;
    std::vector<Bytes> contents;  // what each entry stored, for later repeats
    Bytes data_part;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t kind = in.Byte();
        Entry entry;
        entry.name = in.Bytes(in.Below(NAME + 1));
        entry.name.resize(NAME, (kind & 0x40) != 0 ? ' ' : 0);
        Bytes content;
        if (i > 0 && kind % 4 == 1) {
            // Shares the stored bytes of an earlier entry.
            const std::uint32_t earlier = in.Below(i);
            entry.offset = entries[earlier].offset;
            entry.size = entries[earlier].size;
            content = contents[earlier];
        } else {
            if (i > 0 && kind % 4 == 0)
                content = contents[in.Below(i)];
            else
                content = in.Bytes(std::size_t{in.Byte()} * ((kind & 0x80) != 0 ? 8 : 1));
            if ((layout & GAPS) != 0)
                data_part.insert(data_part.end(), in.Below(8), 0xEE);
            entry.offset = static_cast<std::uint32_t>(data_start + data_part.size());
            entry.size = static_cast<std::uint32_t>(content.size());
            data_part.insert(data_part.end(), content.begin(), content.end());
        }
        entries.push_back(entry);
        contents.push_back(content);
    }
    // Only the last stored bytes of the file can run past its end.
    if (directory_first && (layout & LAST_RUNS_PAST_END) != 0) {
        const std::uint32_t extra = 1 + in.Below(64);
        const std::uint32_t end_offset = static_cast<std::uint32_t>(data_start + data_part.size());
        for (Entry& entry : entries)
            if (entry.offset + entry.size == end_offset)
                entry.size += extra;
    } else if ((layout & TRAILING_JUNK) != 0) {
        Bytes file = Archive(data_part, entries, directory_first, data_start);
        const Bytes junk = in.Bytes(in.Below(32));
        file.insert(file.end(), junk.begin(), junk.end());
        return file;
    }
    return Archive(data_part, entries, directory_first, data_start);
}

std::uint32_t Le32(const Bytes& data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// The directory of a valid archive, and each member's bytes as a reader
// sees them: zeros past the end of the file.
std::vector<Entry> ReadDirectory(const Bytes& file, std::vector<Bytes>& members) {
    std::vector<Entry> entries;
    const std::uint32_t offset = Le32(file, 4), length = Le32(file, 8);
    for (std::size_t at = offset; at < std::size_t{offset} + length; at += ENTRY) {
        Entry entry{Bytes(file.begin() + at, file.begin() + at + NAME), Le32(file, at + NAME),
                    Le32(file, at + NAME + 4)};
        Bytes member(entry.size, 0);
        for (std::size_t k = 0; k < entry.size && entry.offset + k < file.size(); ++k)
            member[k] = file[entry.offset + k];
        entries.push_back(entry);
        members.push_back(member);
    }
    return entries;
}

std::string DisplayName(const Bytes& field) {
    std::string name;
    for (std::uint8_t b : field) {
        if (b == 0)
            break;
        name += static_cast<char>(b);
    }
    return name;
}

// The closing line: copies folded, members, the sizes before and after, and
// whether the archive was already exactly its own fold (nothing written). A
// fold that would make the archive longer writes nothing.
std::string Summary(std::size_t copies, std::size_t members, std::size_t before, std::size_t after,
                    bool unchanged) {
    std::string line = (after > before ? "Would fold " : "Folded ") + std::to_string(copies) +
                       " of " + std::to_string(members) + " members: " + std::to_string(before) +
                       " -> " + std::to_string(after) + " bytes, ";
    line += after > before ? std::to_string(after - before) +
                                 " more; the archive is left as it is, nothing written"
                           : std::to_string(before - after) + " saved";
    if (unchanged)
        line += " (already folded, nothing written)";
    return line + "\n";
}

// The folded archive and the lines that announce it, worked out naively:
// each member owned by the first with the same bytes.
Bytes ExpectedFold(const Bytes& file, std::string& lines) {
    std::vector<Bytes> members;
    std::vector<Entry> entries = ReadDirectory(file, members);
    Bytes data_part;
    lines = "Comparing " + std::to_string(entries.size()) + "files...\n";
    std::size_t copies = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t owner = 0;
        while (members[owner] != members[i])
            ++owner;
        if (owner == i) {
            entries[i].offset = static_cast<std::uint32_t>(HEADER + data_part.size());
            data_part.insert(data_part.end(), members[i].begin(), members[i].end());
        } else {
            entries[i].offset = entries[owner].offset;
            ++copies;
        }
        lines += "Chunk[" + std::to_string(i) + "]: \"" + DisplayName(entries[i].name) + "\"" +
                 (owner == i ? " UNIQUE\n" : " COPY\n");
    }
    Bytes folded = Archive(data_part, entries, false, HEADER);
    lines += Summary(copies, entries.size(), file.size(), folded.size(), folded == file);
    return folded.size() > file.size() ? file : folded;
}

// The first member with bytes past the end of the file, if any.
std::optional<Entry> FirstMemberOutside(const Bytes& file) {
    std::vector<Bytes> members;
    for (const Entry& entry : ReadDirectory(file, members))
        if (entry.size > 0 && std::uint64_t{entry.offset} + entry.size > file.size())
            return entry;
    return std::nullopt;
}

// One run of the fold on the scratch archive; returns what it printed.
std::string Fold(const std::string& path, int status = common::EXIT_OK) {
    common::ScreenConsole screen(0);
    const common::ScopedConsole scoped(screen);
    Require(twinfold::p_ShrinkPAK(path) == status, "the fold ends with the status expected");
    return screen.Transcript();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::FuzzInput in(std::span<const std::uint8_t>(bytes, size));
    const Bytes original = BuildArchive(in);
    const test_support::TempFolder& dir = fuzz::TheScratchFolder();
    const std::string path = dir / ARCHIVE;
    dir.Empty();
    test_support::WriteFile(path, original);

    const std::set<std::string> only_archive = {ARCHIVE};
    if (const std::optional<Entry> outside = FirstMemberOutside(original)) {
        const std::string shown = Fold(path, common::EXIT_WORK_FAILED);
        Require(shown == "p_ShrinkPAK: '" + path + "' is damaged: member \"" +
                             DisplayName(outside->name) + "\" lies outside the file\n",
                "a member past the end of the file is named");
        Require(test_support::ReadFile(path) == pak_bytes::AsText(original),
                "a damaged archive is kept");
        Require(test_support::FolderEntries(dir.Path()) == only_archive,
                "nothing is left beside the archive");
        return 0;
    }
    const std::string shown = Fold(path);
    Require(test_support::FolderEntries(dir.Path()) == only_archive,
            "nothing is left beside the archive");
    if (Le32(original, 8) == ENTRY) {
        Require(shown == "Cannot shrink " + path + "\n", "one member cannot be shrunk");
        Require(test_support::ReadFile(path) == pak_bytes::AsText(original),
                "a single member's archive is kept");
        return 0;
    }
    std::string expected_lines;
    const Bytes expected = ExpectedFold(original, expected_lines);
    Require(shown == expected_lines, "one line per member, in order");
    Require(test_support::ReadFile(path) == pak_bytes::AsText(expected),
            "the folded archive, byte for byte");

    std::string again_lines;
    ExpectedFold(expected, again_lines);
    Require(Fold(path) == again_lines, "folding again reports the same members, nothing saved");
    Require(test_support::ReadFile(path) == pak_bytes::AsText(expected),
            "folding again changes nothing");
    Require(test_support::FolderEntries(dir.Path()) == only_archive,
            "nothing is left beside the archive");
    return 0;
}
