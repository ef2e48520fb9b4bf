#pragma once
// A compact list of texts: stored back to back, each followed by a NUL, in
// one block, with a table of their start offsets. The main routines collect
// the command line into one.

#include <cstdint>
#include <string_view>
#include <vector>

namespace common {

struct StringPool {
    std::vector<char> Block;            // every string and its NUL; empty while the pool is empty
    std::vector<std::int32_t> Offsets;  // start of each string, in order of addition
    std::int32_t Used = 0;              // bytes in the block; where the next string goes
    std::int32_t Count = 0;             // number of strings
};

// Flags of u_PoolAdd. The tools use POOL_ALWAYS_APPEND alone; the other two
// are the routine's own lookup, which no tool asks for.
inline constexpr int POOL_EXACT = 1;          // look for an equal string with case kept
inline constexpr int POOL_RETURN_INDEX = 2;   // return the index, not the byte offset
inline constexpr int POOL_ALWAYS_APPEND = 4;  // store even when an equal string is there

// Adds a text (up to its first NUL, if it holds one) and returns its offset
// or index, or those of the equal string already stored. The first text of
// an empty pool is always stored, the empty text included, and gives 0.
std::int32_t u_PoolAdd(StringPool& pool, std::string_view text, int flags);

// The NUL-terminated string at an index, or nullptr when there is none. Valid
// until the next u_PoolAdd or u_FreePool on the pool.
const char* u_PoolString(const StringPool& pool, std::int32_t index);

// Releases everything; the pool is empty and can be filled again.
void u_FreePool(StringPool& pool);

}  // namespace common
