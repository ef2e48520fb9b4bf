#include "woundmap/options.h"

#include <string_view>

#include "common/ascii_text.h"
#include "common/option_table.h"
#include "common/replace_flags.h"

namespace woundmap {
namespace {

// The flag option's value as the option table needs it: its text must read
// back as the number.
static_assert(common::REPLACE_ALWAYS == 4096);
constexpr const char* REPLACE_FLAG_SPEC = "4096";
constexpr const char* FIT_FLAG_SPEC = "1";
constexpr const char* PREVIEW_FLAG_SPEC = "1";
constexpr const char* ALL_FLAG_SPEC = "1";
constexpr const char* QUIET_FLAG_SPEC = "1";

// The handlers' verdict on a value that cannot be used; the parser then
// names the option and the run ends before any file is touched.
constexpr int VALUE_INVALID = 1;

// The values become parts of file names in the current folder; a folder
// separator in one would reach other folders ("-Suffix /../../x").
bool HasFolderSeparator(std::string_view value) {
    return value.find_first_of("/\\") != std::string_view::npos;
}

int StoreCleaned(std::span<const std::string> params, std::optional<std::string>& stored) {
    const std::string cleaned =
        common::u_LowerAscii(common::u_TrimBlanks(params.empty() ? "" : params[0]));
    if (HasFolderSeparator(cleaned))
        return VALUE_INVALID;
    if (cleaned.empty())
        stored.reset();
    else
        stored = cleaned;
    return 0;
}

}  // namespace

int s_SetSuffix(SkinJob& job, std::span<const std::string> params) {
    job.SuffixGiven = true;
    return StoreCleaned(params, job.SkinSuffix);
}

int s_SetModel(SkinJob& job, std::span<const std::string> params) {
    return StoreCleaned(params, job.ModelName);
}

void s_RegisterOptions(SkinJob& job) {
    common::u_AddOption(
        "-Suffix", [&job](std::span<const std::string> params) { return s_SetSuffix(job, params); },
        "source", "Skin suffix (the part after the underscore)", false);
    common::u_AddOption(
        "-Model", [&job](std::span<const std::string> params) { return s_SetModel(job, params); },
        "model", "Model name (bitch|thug|runt)", false);
    common::u_AddOption("-Replace", &job.ReplaceFlags, REPLACE_FLAG_SPEC,
                        "Always replace existing files", false);
    common::u_AddOption("-Fit", &job.FitTemplates, FIT_FLAG_SPEC,
                        "Scale templates to the size of the base image", false);
    common::u_AddOption("-Preview", &job.PreviewSheet, PREVIEW_FLAG_SPEC,
                        "Also write <source>_preview.png, a picture of the skin", false);
    common::u_AddOption("-All", &job.AllSkins, ALL_FLAG_SPEC,
                        "Every skin in the current folder, in place of -Suffix", false);
    common::u_AddOption("-Quiet", &job.Quiet, QUIET_FLAG_SPEC, "Print only problems and questions",
                        false);
}

}  // namespace woundmap
