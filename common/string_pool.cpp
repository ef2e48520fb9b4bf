#include "common/string_pool.h"

#include "common/ascii_text.h"

namespace common {
namespace {

std::string_view StringAt(const StringPool& pool, std::size_t index) {
    return std::string_view(pool.Block.data() + pool.Offsets[index]);
}

// Index of the first stored string equal to the text, or -1.
std::int32_t FindEqual(const StringPool& pool, std::string_view text, bool exact) {
    for (std::size_t i = 0; i < pool.Offsets.size(); ++i) {
        const std::string_view stored = StringAt(pool, i);
        if (exact ? stored == text : u_EqualFolded(stored, text))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t Append(StringPool& pool, std::string_view text) {
    const std::int32_t offset = pool.Used;
    pool.Block.insert(pool.Block.end(), text.begin(), text.end());
    pool.Block.push_back('\0');
    pool.Offsets.push_back(offset);
    pool.Used += static_cast<std::int32_t>(text.size() + 1);
    ++pool.Count;
    return pool.Count - 1;
}

}  // namespace

std::int32_t u_PoolAdd(StringPool& pool, std::string_view text, int flags) {
    // A stored string ends at its NUL, so a text ends at its first one too.
    text = text.substr(0, text.find('\0'));
    if (pool.Block.empty()) {
        Append(pool, text);
        return 0;
    }
    std::int32_t index = -1;
    if ((flags & POOL_ALWAYS_APPEND) == 0)
        index = FindEqual(pool, text, (flags & POOL_EXACT) != 0);
    if (index < 0)
        index = Append(pool, text);
    return (flags & POOL_RETURN_INDEX) != 0 ? index : pool.Offsets[static_cast<std::size_t>(index)];
}

const char* u_PoolString(const StringPool& pool, std::int32_t index) {
    if (pool.Block.empty() || pool.Offsets.empty() || pool.Used == 0 || pool.Count == 0)
        return nullptr;
    if (index < 0 || index >= pool.Count)
        return nullptr;
    // The fields are open to callers; never point outside the block.
    if (static_cast<std::size_t>(index) >= pool.Offsets.size())
        return nullptr;
    const std::int32_t offset = pool.Offsets[static_cast<std::size_t>(index)];
    if (offset < 0 || static_cast<std::size_t>(offset) >= pool.Block.size())
        return nullptr;
    return pool.Block.data() + offset;
}

void u_FreePool(StringPool& pool) {
    // Swapping with empty vectors gives the memory back, unlike clear().
    std::vector<char>().swap(pool.Block);
    std::vector<std::int32_t>().swap(pool.Offsets);
    pool.Used = 0;
    pool.Count = 0;
}

}  // namespace common
