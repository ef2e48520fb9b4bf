#pragma once
// One archive per opening check, in the order the checks run, with the end
// of the line each reader prints after its prefix.

#include <string>
#include <vector>

#include "support/pak_bytes.h"

namespace pak_test {

struct ValidationCase {
    const char* what;
    std::string archive;
    const char* message;  // after the reader's prefix
};

inline std::vector<ValidationCase> FailingArchives() {
    using pak_bytes::Entry;
    using pak_bytes::Header;
    const std::string entry = Entry("a", 12, 0);
    return {
        {"empty file", "", "PAK is NULL!"},
        {"11 bytes", Header(12, 64).substr(0, 11), "PAK is NULL!"},
        {"12 bytes, directory length 0", Header(12, 0), "file dictionary is empty or corrupted!"},
        {"lower-case signature", Header(12, 64, "pack") + entry, "PAK invalid signature!"},
        {"reversed signature", Header(12, 64, "KCAP") + entry, "PAK invalid signature!"},
        {"signature checked before length", Header(12, 0, "PACX"), "PAK invalid signature!"},
        {"directory length 100", Header(12, 100) + std::string(100, '\0'),
         "file dictionary is empty or corrupted!"},
        {"length checked before position", Header(4, 100) + std::string(100, '\0'),
         "file dictionary is empty or corrupted!"},
        {"directory inside the header", Header(8, 64) + entry, "file dictionary mislocated!"},
        {"directory one byte past the end", Header(12, 64) + entry.substr(0, 63),
         "file dictionary mislocated!"},
        // 0xFFFFFFF0 + 64 wraps to 48 in 32 bits, which the file would hold.
        {"position and length wrap past 2^32", Header(0xFFFFFFF0, 64) + entry,
         "file dictionary mislocated!"},
    };
}

}  // namespace pak_test
