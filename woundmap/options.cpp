#include "woundmap/options.h"

#include "common/ascii_text.h"
#include "common/option_table.h"
#include "common/replace_flags.h"

namespace woundmap {
namespace {

std::optional<std::string> g_skin_suffix;
std::optional<std::string> g_model_name;
int g_replace_flags = 0;

// The flag option's value as the option table needs it: its text must read
// back as the number.
static_assert(common::REPLACE_ALWAYS == 4096);
constexpr const char* REPLACE_FLAG_SPEC = "4096";

void StoreCleaned(std::span<const std::string> params, std::optional<std::string>& stored) {
    const std::string cleaned =
        common::u_LowerAscii(common::u_TrimBlanks(params.empty() ? "" : params[0]));
    if (cleaned.empty())
        stored.reset();
    else
        stored = cleaned;
}

}  // namespace

int s_SetSuffix(std::span<const std::string> params) {
    StoreCleaned(params, g_skin_suffix);
    return 0;
}

int s_SetModel(std::span<const std::string> params) {
    StoreCleaned(params, g_model_name);
    return 0;
}

void s_RegisterOptions() {
    common::u_AddOption("-Suffix", s_SetSuffix, "source",
                        "Skin suffix (the part after the underscore)", false);
    common::u_AddOption("-Model", s_SetModel, "model", "Model name (bitch|thug|runt)", false);
    common::u_AddOption("-Replace", &g_replace_flags, REPLACE_FLAG_SPEC,
                        "Always replace existing files", false);
}

const std::optional<std::string>& SkinSuffix() {
    return g_skin_suffix;
}
const std::optional<std::string>& ModelName() {
    return g_model_name;
}
int& ReplaceFlags() {
    return g_replace_flags;
}

void s_ClearStoredValues() {
    g_skin_suffix.reset();
    g_model_name.reset();
    g_replace_flags = 0;
}

}  // namespace woundmap
