/*
 * Walks the pooled arguments once and rebuilds the command line word by word, slipping an option
 * name in front of each value that follows no option. One `used` vector, parallel to the option
 * table, carries the state: options given, options they replace and hint options already handed
 * out all drop out of later searches. The first argument that fits nowhere ends the walk with an
 * empty result.
 */
#include "common/lonely_hint.h"

#include "common/option_table.h"

namespace common {
namespace {

std::string ArgumentAt(const StringPool& pool, int index) {
    const char* text = u_PoolString(pool, index);
    // Building a std::string from a null pointer is undefined, so a null text becomes an empty
    // argument.
    return text ? std::string(text) : std::string();
}

// The first entry the argument names that the walk has not used, or -1.
int FindOption(const OptionTable& table, const std::vector<bool>& used,
               const std::string& argument) {
    // Entries sharing an abbreviation are taken in table order: if "-Suffix" and "-Source" are
    // registered in that order, a first "-S" marks "-Suffix" and a second finds "-Source".
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!used[i] && u_OptionMatches(table[i], argument))
            return static_cast<int>(i);
    return -1;
}

// The first hint option not used yet, or -1.
int NextHintOption(const OptionTable& table, const std::vector<bool>& used,
                   const LonelyHint& hint) {
    // The hint's order decides, not the table's, so its names form the outer loop.
    for (const std::string_view name : hint.Options)
        for (std::size_t i = 0; i < table.size(); ++i)
            if (!used[i] && table[i].Name == name && !table[i].IsFlag() &&
                table[i].CountOrValue == 1)
                return static_cast<int>(i);
    return -1;
}

// An option given that stands in for a hint option: that one is not hinted.
void SetAsideReplaced(const OptionTable& table, const OptionEntry& given, const LonelyHint& hint,
                      std::vector<bool>& used) {
    for (const auto& [instead, replaced] : hint.InsteadOf)
        if (given.Name == instead)
            for (std::size_t i = 0; i < table.size(); ++i)
                if (table[i].Name == replaced)
                    used[i] = true;
}

bool Accepts(const OptionEntry& entry, const std::string& value) {
    const OptionHandler* handler = std::get_if<OptionHandler>(&entry.Target);
    const std::string params[] = {value};
    // An empty std::function would throw when called, hence the test before the call.
    return handler && *handler && (*handler)(params) == 0;
}

// The words as a shell reads them back: a word with a blank in quotes.
std::string Joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        const bool quoted = word.find_first_of(" \t") != std::string::npos;
        line += quoted ? '"' + word + '"' : word;
    }
    return line;
}

}  // namespace

std::string u_HintForLonelyArguments(const StringPool& pool, const LonelyHint& hint) {
    const OptionTable& table = u_GetOptionTable();
    std::vector<bool> used(table.size(), false);
    std::vector<std::string> words = {std::string(hint.Command)};
    bool placed = false;
    for (int index = 0; index < pool.Count; ++index) {
        const std::string argument = ArgumentAt(pool, index);
        if (const int given = FindOption(table, used, argument); given >= 0) {
            const OptionEntry& entry = table[static_cast<std::size_t>(given)];
            used[static_cast<std::size_t>(given)] = true;
            SetAsideReplaced(table, entry, hint, used);
            words.push_back(argument);
            const int count = entry.IsFlag() ? 0 : entry.CountOrValue;
            // Moving `index` on keeps an option's parameters from being taken for lonely values,
            // even those starting with "-"; the bound stops at the last argument when parameters
            // are missing.
            for (int k = 0; k < count && index + 1 < pool.Count; ++k)
                words.push_back(ArgumentAt(pool, ++index));
            continue;
        }
        const int target = argument.starts_with('-') ? -1 : NextHintOption(table, used, hint);
        // A refused value ends the hint; later hint options are not tried.
        if (target < 0 || !Accepts(table[static_cast<std::size_t>(target)], argument))
            return "";
        used[static_cast<std::size_t>(target)] = true;
        words.push_back(table[static_cast<std::size_t>(target)].Name);
        words.push_back(argument);
        placed = true;
    }
    // Without a placed value the line would merely repeat what was typed.
    return placed ? Joined(words) : "";
}

}  // namespace common
