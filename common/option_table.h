#pragma once
// The process-wide table of the command-line options a tool understands.
// The parser matches arguments against it and the syntax screen lists it,
// both in registration order.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

// A handler receives the option's parameters, params[0] being parameter 1,
// valid for the duration of the call. 0 accepts the values; anything else
// rejects them and becomes the parse result. A tool binds its handlers to
// the arguments struct its main routine owns, so no option value lives in a
// global.
using OptionHandler = std::function<int(std::span<const std::string> params)>;

// Nothing, a handler, or the integer a flag option ORs its value into.
using OptionTarget = std::variant<std::monostate, OptionHandler, int*>;

// Bits of OptionEntry::state.
inline constexpr std::uint8_t OPTION_USED = 1;
inline constexpr std::uint8_t OPTION_IS_FLAG = 2;
// No option of either tool is registered as repeatable; the parser honours
// the bit for tools built on the framework.
inline constexpr std::uint8_t OPTION_REPEATABLE = 4;

struct OptionEntry {
    std::string Name;          // blanks trimmed; empty means none
    std::string Abbreviation;  // "-" and the name's capitals and digits
    // Handler option: the blank-separated pieces of the parameter
    // specification, empty ones included. Empty for a flag option.
    std::vector<std::string> ParameterNames;
    std::string Description;  // blanks trimmed; empty means none
    OptionTarget Target;
    // Handler option: the number of parameters; flag option: its value.
    std::int32_t CountOrValue = 0;
    std::uint8_t State = 0;

    bool IsFlag() const { return (State & OPTION_IS_FLAG) != 0; }
    bool IsUsed() const { return (State & OPTION_USED) != 0; }
    bool IsRepeatable() const { return (State & OPTION_REPEATABLE) != 0; }
};

using OptionTable = std::vector<OptionEntry>;

// The one table of the program.
OptionTable& u_GetOptionTable();

// Registers an option. A parameter specification written exactly as its own
// number prints ("%.16g") makes a flag option of that value, rounded to the
// nearest integer (ties to even); any other text makes a handler option
// whose parameter names are its blank-separated pieces. Infinities, NaNs and
// values beyond the 32-bit range are not numbers here.
void u_AddOption(std::string_view name, OptionTarget target, std::string_view parameter_spec,
                 std::string_view description, bool repeatable);

// True when the argument names the entry: its name with A-Z folded, or, in
// upper case, its abbreviation.
bool u_OptionMatches(const OptionEntry& entry, const std::string& argument);

// Empties the table; the exit-time clean-up calls it.
void u_ClearOptions();

}  // namespace common
