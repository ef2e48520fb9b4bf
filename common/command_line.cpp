#include "common/command_line.h"

#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/console.h"
#include "common/option_table.h"
#include "common/syntax_screen.h"

namespace common {
namespace {

std::string ArgumentAt(const StringPool& pool, int index) {
    const char* text = u_PoolString(pool, index);
    return text ? std::string(text) : std::string();
}

// Index of the first matching entry not yet used, or -1.
int FindUnusedOption(const std::string& argument) {
    const OptionTable& table = u_GetOptionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].IsUsed() && u_OptionMatches(table[i], argument))
            return static_cast<int>(i);
    return -1;
}

void MarkUsed(int entry_index) {
    // Looked up afresh: a handler may have changed the table meanwhile.
    OptionTable& table = u_GetOptionTable();
    if (entry_index < static_cast<int>(table.size()))
        table[static_cast<std::size_t>(entry_index)].State |= OPTION_USED;
}

// A target of the wrong kind for the entry counts as no target at all: the
// parser must never call through or write through something else.
bool HasUsableTarget(const OptionEntry& entry) {
    if (entry.IsFlag()) {
        const int* const* variable = std::get_if<int*>(&entry.Target);
        return variable && *variable;
    }
    const OptionHandler* handler = std::get_if<OptionHandler>(&entry.Target);
    return handler && *handler;
}

// True when the argument names an option that has been used up already.
bool IsRepeated(const std::string& argument) {
    for (const OptionEntry& entry : u_GetOptionTable())
        if (entry.IsUsed() && u_OptionMatches(entry, argument))
            return true;
    return false;
}

int ReportUnplaced(const std::string& argument) {
    std::string message = !argument.starts_with('-') ? "Lonely argument: \""
                          : IsRepeated(argument)     ? "Parameter given twice: \""
                                                     : "Parameter unknown: \"";
    message += argument;
    message += '"';
    u_PrintLine(message);
    return argument.starts_with('-') ? PARSE_UNKNOWN_PARAMETER : PARSE_LONELY_ARGUMENT;
}

// Gathers the handler option's parameters after `index` and calls the
// handler; on success `index` is left on the last parameter.
int DispatchHandler(const StringPool& pool, int entry_index, int& index) {
    const OptionEntry& entry = u_GetOptionTable()[static_cast<std::size_t>(entry_index)];
    std::vector<std::string> params;
    for (int k = 0; k < entry.CountOrValue; ++k) {
        params.push_back(ArgumentAt(pool, ++index));
        if (params.back().empty()) {
            // The form stays on the line; the program's exit ends the line.
            u_PrintOptionForm(entry, "Missing parameters: \"", "\"");
            u_SetTextColor(COLOR_TEXT);
            return PARSE_MISSING_PARAMETERS;
        }
    }
    const OptionHandler handler = std::get<OptionHandler>(entry.Target);
    std::string rejection = entry.Name;
    rejection += ", value unknown/invalid";
    const bool repeatable = entry.IsRepeatable();
    if (const int verdict = handler(params); verdict != 0) {
        u_PrintLine(rejection);
        return verdict;
    }
    if (!repeatable)
        MarkUsed(entry_index);
    return PARSE_OK;
}

int ParseArguments(const StringPool& pool) {
    for (int index = 0; index < pool.Count; ++index) {
        const std::string argument = ArgumentAt(pool, index);
        const int entry_index = FindUnusedOption(argument);
        if (entry_index < 0)
            return ReportUnplaced(argument);
        OptionEntry& entry = u_GetOptionTable()[static_cast<std::size_t>(entry_index)];
        if (!HasUsableTarget(entry)) {
            u_PrintSyntax();
            return PARSE_MISSING_PARAMETERS;
        }
        if (entry.IsFlag()) {
            *std::get<int*>(entry.Target) |= entry.CountOrValue;
            entry.State |= OPTION_USED;
            continue;
        }
        if (const int result = DispatchHandler(pool, entry_index, index); result != PARSE_OK)
            return result;
    }
    return PARSE_OK;
}

}  // namespace

int u_ParseCommandLine(const StringPool& pool, bool allow_empty) {
    const int result = ParseArguments(pool);
    if (pool.Count > 0)
        return result;
    if (allow_empty)
        return PARSE_OK;
    u_PrintSyntax();
    return PARSE_EMPTY_COMMAND_LINE;
}

}  // namespace common
