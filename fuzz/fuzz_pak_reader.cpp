// The archive reader on arbitrary bytes written to a file: the checks and
// the messages woundmap prints for them, the lookup of members by name and the bytes they load,
// all compared with what the format says, read here straight from the bytes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/screen_console.h"
#include "fuzz/require.h"
#include "fuzz/scratch_folder.h"
#include "pak/byte_buffer.h"
#include "woundmap/load_image.h"

namespace {

using fuzz::Require;
using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t HEADER = 12;
constexpr std::size_t ENTRY = 64;
constexpr std::size_t NAME = 56;
constexpr std::string_view PREFIX = "s_LoadFileChunk: ";
// Lookups of the first few entries, the last one and a name no entry has.
constexpr std::uint32_t LOOKED_UP_ENTRIES = 4;
const std::string ABSENT_NAME = "no/such/member.tga";
// A member may claim up to 4 GiB, and under the address sanitizer every such
// block costs a second of shadow upkeep. Blocks above this size are refused
// here (see __asan_default_options), which also drives the loader's
// out-of-memory path; smaller ones must load.
constexpr std::size_t LARGEST_BLOCK_MB = 64;

std::uint32_t Le32(Bytes data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
}

struct Entry {
    std::string lookup;
    std::uint32_t offset, size;
};

std::string LookupNameOf(Bytes field) {
    std::size_t begin = 0, end = field.size();
    while (begin < end && field[begin] == ' ')
        ++begin;
    while (end > begin && (field[end - 1] == ' ' || field[end - 1] == 0))
        --end;
    std::string name;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = static_cast<char>(field[i]);
        name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return name;
}

// The message an archive must be refused with, or nothing when it passes;
// on a pass `entries` holds its directory.
std::optional<std::string> ArchiveVerdict(Bytes file, std::vector<Entry>& entries) {
    if (file.size() < HEADER)
        return "PAK is NULL!";
    if (std::memcmp(file.data(), "PACK", 4) != 0)
        return "PAK invalid signature!";
    const std::uint32_t offset = Le32(file, 4), length = Le32(file, 8);
    if (length == 0 || length % ENTRY != 0)
        return "file dictionary is empty or corrupted!";
    if (offset < HEADER || std::uint64_t{offset} + length > file.size())
        return "file dictionary mislocated!";
    for (std::size_t at = offset; at < std::size_t{offset} + length; at += ENTRY)
        entries.push_back({LookupNameOf(file.subspan(at, NAME)), Le32(file, at + NAME),
                           Le32(file, at + NAME + 4)});
    return std::nullopt;
}

// Only the member's bytes that the file holds are loaded.
void CheckMemberBytes(Bytes file, const Entry& entry, const pak::ByteBuffer& buffer) {
    const std::size_t held = entry.offset >= file.size()
                                 ? 0
                                 : std::min<std::size_t>(entry.size, file.size() - entry.offset);
    Require(buffer.Size == held && buffer.Pos == 0,
            "the member's bytes inside the file, read from the start");
    Require(held == 0 || std::memcmp(buffer.Data.get(), file.data() + entry.offset, held) == 0,
            "the bytes the file holds of the member");
}

// A buffer that already holds something, so a failed load can be seen to
// leave it alone.
pak::ByteBuffer SentinelBuffer() {
    pak::ByteBuffer buffer;
    buffer.Data = pak::AllocateZeroedBlock(3);
    Require(buffer.Data != nullptr, "three bytes");
    std::memcpy(buffer.Data.get(), "abc", 3);
    buffer.Size = 3;
    buffer.Pos = 1;
    return buffer;
}

bool IsSentinel(const pak::ByteBuffer& buffer) {
    return buffer.Size == 3 && buffer.Pos == 1 && std::memcmp(buffer.Data.get(), "abc", 3) == 0;
}

std::string Line(std::string_view text) {
    std::string line(PREFIX);
    line += text;
    line += '\n';
    return line;
}

// "'name': text", as the checks name the file they refuse.
std::string Named(const std::string& name, std::string_view text) {
    std::string named = "'" + name + "': ";
    named += text;
    return named;
}

void CheckWholeFile(const std::string& path, Bytes file) {
    common::ScreenConsole screen(0);
    const common::ScopedConsole scoped(screen);
    pak::ByteBuffer buffer = SentinelBuffer();
    const bool loaded = woundmap::s_LoadFileChunk(path, "", buffer);
    if (file.size() < HEADER) {
        Require(!loaded && IsSentinel(buffer), "a short file is refused, the buffer kept");
        Require(screen.Transcript() == Line(Named(path, "File is empty!")),
                "the short file's message, naming it");
        return;
    }
    Require(loaded && screen.Transcript().empty(), "a whole file loads silently");
    CheckMemberBytes(file, Entry{"", 0, static_cast<std::uint32_t>(file.size())}, buffer);
}

void CheckLookup(const std::string& path, Bytes file, const std::optional<std::string>& refusal,
                 const std::vector<Entry>& entries, const std::string& wanted) {
    common::ScreenConsole screen(0);
    const common::ScopedConsole scoped(screen);
    pak::ByteBuffer buffer = SentinelBuffer();
    const bool loaded = woundmap::s_LoadFileChunk(path, wanted, buffer);
    if (refusal) {
        Require(!loaded && IsSentinel(buffer), "a refused archive keeps the buffer");
        Require(screen.Transcript() == Line(Named(path, *refusal)),
                "the failed check's message, naming the archive");
        return;
    }
    const auto match = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.lookup == wanted; });
    if (match == entries.end()) {
        Require(!loaded && IsSentinel(buffer), "a missing member keeps the buffer");
        Require(screen.Transcript() == Line("unable to find '" + wanted + "'"),
                "the missing member's message");
        return;
    }
    const std::size_t held = match->offset >= file.size()
                                 ? 0
                                 : std::min<std::size_t>(match->size, file.size() - match->offset);
    if (!loaded && held > (LARGEST_BLOCK_MB << 20)) {
        Require(IsSentinel(buffer), "a block that cannot be had keeps the buffer");
        Require(screen.Transcript() == Line("not enough memory for '" + wanted + "'"),
                "the out-of-memory message");
        return;
    }
    Require(loaded && screen.Transcript().empty(), "a member that is there loads silently");
    CheckMemberBytes(file, *match, buffer);
}

}  // namespace

extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, size);
    const std::string path = fuzz::TheScratchFolder() / "fuzz.pak";
    test_support::WriteFile(path, file);

    CheckWholeFile(path, file);

    std::vector<Entry> entries;
    const std::optional<std::string> refusal = ArchiveVerdict(file, entries);
    std::vector<std::string> wanted = {ABSENT_NAME};
    for (std::uint32_t i = 0; i < entries.size() && i < LOOKED_UP_ENTRIES; ++i)
        wanted.push_back(entries[i].lookup);
    if (!entries.empty())
        wanted.push_back(entries.back().lookup);
    for (const std::string& name : wanted) {
        // An empty member name asks for the whole file, checked above.
        if (!name.empty())
            CheckLookup(path, file, refusal, entries, name);
    }
    return 0;
}
