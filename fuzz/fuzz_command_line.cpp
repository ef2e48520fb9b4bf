// The command-line parser on fuzzed argument lists, against the option
// table of either tool. A small model of the parsing rules, written here from
// the rules alone, says what the result, the printed text and the stored
// option values must be.
//
// Input: the first byte picks the tool (even woundmap, odd twinfold); the
// rest is the argument list, arguments separated by NUL bytes. An empty
// argument ends the list, as it ends the collection of process arguments.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "common/console.h"
#include "common/option_table.h"
#include "common/process_args.h"
#include "common/screen_console.h"
#include "common/string_pool.h"
#include "common/tool_startup.h"
#include "fuzz/require.h"
#include "twinfold/front_end.h"
#include "woundmap/options.h"

namespace {

using fuzz::Require;

const std::string PROGRAM = "fuzz_tool";
// The model has its own copies of the values, so a change in a tool's flag shows up as a mismatch.
constexpr int REPLACE_VALUE = 4096;
constexpr int FIT_VALUE = 1;
constexpr int LIST_VALUE = 1;
constexpr int ONE_FLAG_VALUE = 1;    // -Preview, -All and -Quiet
constexpr int HANDLER_REJECTED = 1;  // woundmap's handlers' code for a value they refuse

struct ModelOption {
    std::string name;
    std::string abbreviation;
    std::string placeholder;  // empty for a flag option
    int flag_value = 0;       // what a flag option ORs into its word
    bool used = false;
};

// Filled once from the real parser and once from the model, then compared field by field. Fields
// of the tool that is not running stay empty or zero on both sides.
struct Outcome {
    int result = 0;
    std::string shown;
    // Values as stored by the handlers: woundmap's suffix and model (none when
    // blank), its replace flags; twinfold's source name.
    std::optional<std::string> suffix, model, source;
    int replace_flags = 0;
    int fit_templates = 0;
    int list_only = 0;
    // The other flags, by name: -Preview, -All, -Quiet.
    std::map<std::string, int> flags;
};

// Only A to Z change; bytes above 0x7F pass through as they are, whether char is signed or not.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Cleaned(const std::string& value) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // Only the outer blanks go: "  Ab C " has its first other character at 2 and its last at 5, so
    // four characters remain and become "ab c".
    std::string text = value.substr(first, value.find_last_not_of(' ') - first + 1);
    for (char& c : text)
        c = Lower(c);
    return text;
}

bool Matches(const ModelOption& option, const std::string& argument) {
    std::string folded_argument, folded_name, upper_argument;
    for (char c : argument) {
        folded_argument += Lower(c);
        upper_argument += Upper(c);
    }
    for (char c : option.name)
        folded_name += Lower(c);
    // The name must match whole in either case, and the abbreviation is already upper case.
    // "-SOURCE" and "-s" both match -Source, while "-sou" matches neither form.
    return folded_argument == folded_name || upper_argument == option.abbreviation;
}

// False when the handler rejects the value: woundmap's names become parts of
// file names in the current folder, so a folder separator is refused.
bool Store(bool twinfold, std::size_t option, const std::string& value, Outcome& out) {
    const std::string cleaned = Cleaned(value);
    // twinfold has a single option with a value, so the index is not needed. The value is in lower
    // case before the ending is tested: "One.PAK" gives "one.pak", "one" gives the same, and a
    // lone blank gives ".pak".
    if (twinfold) {
        out.source = cleaned.ends_with(".pak") ? cleaned : cleaned + ".pak";
        return true;
    }
    if (cleaned.find_first_of("/\\") != std::string::npos)
        return false;
    // The index is the position in the model's option list: -Suffix must stay first there, and
    // -Model must remain the only other woundmap option with a value.
    std::optional<std::string>& slot = option == 0 ? out.suffix : out.model;
    slot = cleaned.empty() ? std::nullopt : std::optional<std::string>(cleaned);
    return true;
}

// The map gets an entry only when a flag is given, which is why Parse leaves out flags that are
// zero.
void SetFlag(const ModelOption& option, Outcome& out) {
    if (option.name == "-List")
        out.list_only |= option.flag_value;
    else if (option.name == "-Fit")
        out.fit_templates |= option.flag_value;
    else if (option.name == "-Replace")
        out.replace_flags |= option.flag_value;
    else
        out.flags[option.name] |= option.flag_value;
}

Outcome Model(bool twinfold, const std::vector<std::string>& args) {
    std::vector<ModelOption> options;
    if (twinfold)
        options = {{"-Source", "-S", "source"},
                   {"-List", "-L", "", LIST_VALUE},
                   {"-Quiet", "-Q", "", ONE_FLAG_VALUE}};
    else
        options = {{"-Suffix", "-S", "source"},
                   {"-Model", "-M", "model"},
                   {"-Replace", "-R", "", REPLACE_VALUE},
                   {"-Fit", "-F", "", FIT_VALUE},
                   {"-Preview", "-P", "", ONE_FLAG_VALUE},
                   {"-All", "-A", "", ONE_FLAG_VALUE},
                   {"-Quiet", "-Q", "", ONE_FLAG_VALUE}};
    Outcome out;
    if (args.empty()) {
        // The text stays empty here; the caller checks the syntax screen by its heading instead.
        out.result = common::PARSE_EMPTY_COMMAND_LINE;
        return out;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        std::size_t k = 0;
        // Used options are passed over, so a second use finds no match and ends in the error
        // branch. For woundmap, "-Fit" then "-f" sets the flag once and then reports "-f" as given
        // twice.
        while (k < options.size() && (options[k].used || !Matches(options[k], argument)))
            ++k;
        if (k == options.size()) {
            const bool dash = argument.starts_with('-');
            const bool repeated = std::any_of(options.begin(), options.end(), [&](const auto& o) {
                return o.used && Matches(o, argument);
            });
            // The message quotes the argument as typed, not in its folded form. Repeated and
            // unknown parameters differ only in the text; they share one result code.
            out.shown += (!dash      ? "Lonely argument: \""
                          : repeated ? "Parameter given twice: \""
                                     : "Parameter unknown: \"") +
                         argument + "\"\n";
            out.result = dash ? common::PARSE_UNKNOWN_PARAMETER : common::PARSE_LONELY_ARGUMENT;
            return out;
        }
        ModelOption& option = options[k];
        option.used = true;
        if (option.placeholder.empty()) {
            SetFlag(option, out);
            continue;
        }
        // The next argument is the value whatever it looks like: "-Source" followed by "-List"
        // stores "-list.pak" and leaves the list flag at 0.
        if (++i == args.size()) {
            // Unlike the other messages, this one has no line end, and the comparison is exact.
            out.shown += "Missing parameters: \"" + option.name + " <" + option.placeholder + ">\"";
            out.result = common::PARSE_MISSING_PARAMETERS;
            return out;
        }
        if (!Store(twinfold, k, args[i], out)) {
            out.shown += option.name + ", value unknown/invalid\n";
            // Values stored by earlier options remain in the outcome, as they do after the other
            // errors.
            out.result = HANDLER_REJECTED;
            return out;
        }
    }
    return out;
}

// The arguments up to the first empty one.
std::vector<std::string> SplitArguments(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            current += static_cast<char>(bytes[i]);
            continue;
        }
        // A NUL with nothing gathered before it is an empty argument, and everything after it is
        // ignored: "a", NUL, NUL, "b" gives only "a".
        if (current.empty())
            return args;
        args.push_back(current);
        current.clear();
    }
    // The last argument needs no NUL after it; if it has one, it was already added in the loop.
    if (!current.empty())
        args.push_back(current);
    return args;
}

Outcome Parse(bool twinfold, const std::vector<std::string>& args) {
    // The key queue is empty and counts as ended input, so the syntax screen's wait for a key
    // cannot hang the run.
    common::ScreenConsole screen(0);
    // Declared after the screen, so it is destroyed first and the screen outlives its use as the
    // console.
    const common::ScopedConsole scoped(screen);
    // Index 0 is the program; collection starts at index 1, where the fuzzed arguments begin.
    std::vector<std::string> process = {PROGRAM};
    process.insert(process.end(), args.begin(), args.end());
    common::u_SetProcessArgs(process);
    // Both jobs exist but only one is registered; the other keeps its defaults, which must equal
    // the model's untouched fields.
    woundmap::SkinJob skin_job;
    twinfold::FoldJob fold_job;
    if (twinfold)
        twinfold::p_RegisterOptions(fold_job);
    else
        woundmap::s_RegisterOptions(skin_job);

    common::StringPool pool = common::u_CollectArguments();
    // Repeated arguments count each time, as the pool is filled with POOL_ALWAYS_APPEND, and
    // SplitArguments never gives an empty one that would end the collection early.
    Require(pool.Count == static_cast<std::int32_t>(args.size()), "every argument is collected");
    Outcome out;
    out.result = common::u_ParseCommandLine(pool, false);
    common::u_FreePool(pool);
    out.shown = screen.Transcript();
    out.suffix = skin_job.SkinSuffix;
    out.model = skin_job.ModelName;
    out.replace_flags = skin_job.ReplaceFlags;
    out.fit_templates = skin_job.FitTemplates;
    out.source = fold_job.SourceName;
    out.list_only = fold_job.ListOnly;
    // Both tools have -Quiet, but just one job can have been set, so the OR gives that tool's
    // value.
    const std::pair<const char*, int> flags[] = {{"-Preview", skin_job.PreviewSheet},
                                                 {"-All", skin_job.AllSkins},
                                                 {"-Quiet", skin_job.Quiet | fold_job.Quiet}};
    for (const auto& [name, value] : flags)
        if (value != 0)
            out.flags[name] = value;

    // Empties the option table before the jobs go out of scope, so that the next input registers
    // its tool afresh.
    common::u_ClearOptions();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Without a first byte there is no tool to pick, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const bool twinfold = (bytes[0] & 1) != 0;
    const std::vector<std::string> args = SplitArguments(bytes + 1, size - 1);
    const Outcome got = Parse(twinfold, args);
    const Outcome want = Model(twinfold, args);

    // Checked first, because the expected result decides how the printed text is compared.
    Require(got.result == want.result, "the parse result");
    if (want.result == common::PARSE_EMPTY_COMMAND_LINE)
        Require(got.shown.starts_with("Syntax: FUZZ_TOOL.EXE [Commands]\n"), "the syntax screen");
    else
        Require(got.shown == want.shown, "the parser's message");
    // Stored values are compared after failed parses too. For woundmap, "-Fit" then "-x" must give
    // the unknown-parameter result and still leave the -Fit flag at 1.
    Require(got.suffix == want.suffix && got.model == want.model, "woundmap's stored values");
    Require(got.replace_flags == want.replace_flags, "woundmap's replace flags");
    Require(got.fit_templates == want.fit_templates, "woundmap's -Fit flag");
    Require(got.source == want.source, "twinfold's stored source");
    Require(got.list_only == want.list_only, "twinfold's -List flag");
    Require(got.flags == want.flags, "the -Preview, -All and -Quiet flags");
    return 0;
}
