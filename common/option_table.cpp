#include "common/option_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "common/ascii_text.h"

namespace common {
namespace {

std::string AbbreviationOf(std::string_view name) {
    std::string abbreviation = "-";
    for (char c : name)
        if (u_IsAsciiCapitalOrDigit(c))
            abbreviation += c;
    return abbreviation;
}

// The value of a specification that reads back exactly as its number
// prints, when that value is finite and rounds into the int range; rounding
// an infinity, a NaN or a huge value into an int would be undefined.
std::optional<std::int32_t> FlagValueOf(const std::string& spec) {
    const double value = std::strtod(spec.c_str(), nullptr);
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.16g", value);
    std::string canonical = printed;
    if (!canonical.empty() && canonical.back() == '.')
        canonical.pop_back();
    if (canonical != spec || !std::isfinite(value))
        return std::nullopt;
    // The default rounding mode sends a tie to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::vector<std::string> SplitAtBlanks(std::string_view spec) {
    std::vector<std::string> pieces(1);
    for (char c : spec) {
        if (c == ' ')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace

OptionTable& u_GetOptionTable() {
    static OptionTable table;
    return table;
}

void u_AddOption(std::string_view name, OptionTarget target, std::string_view parameter_spec,
                 std::string_view description, bool repeatable) {
    OptionEntry entry;
    entry.Name = u_TrimBlanks(name);
    entry.Abbreviation = AbbreviationOf(name);
    entry.Description = u_TrimBlanks(description);
    entry.Target = target;
    entry.State = repeatable ? OPTION_REPEATABLE : 0;

    const std::string spec(parameter_spec);
    if (const std::optional<std::int32_t> value = FlagValueOf(spec)) {
        entry.State |= OPTION_IS_FLAG;
        entry.CountOrValue = *value;
    } else if (!spec.empty()) {
        entry.ParameterNames = SplitAtBlanks(spec);
        entry.CountOrValue = static_cast<std::int32_t>(entry.ParameterNames.size());
    }
    u_GetOptionTable().push_back(std::move(entry));
}

bool u_OptionMatches(const OptionEntry& entry, const std::string& argument) {
    if (!entry.Name.empty() && u_EqualFolded(argument, entry.Name))
        return true;
    return u_UpperAscii(argument) == entry.Abbreviation;
}

void u_ClearOptions() {
    u_GetOptionTable().clear();
}

}  // namespace common
