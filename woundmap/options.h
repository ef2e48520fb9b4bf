#pragma once
// woundmap's option values: the skin suffix, the model name and the
// replace-flags word, set while the command line is parsed.

#include <optional>
#include <span>
#include <string>

namespace woundmap {

// Option handlers: store parameter 1 trimmed of blanks and lowered (A-Z),
// or none when that leaves nothing. Every value is accepted (result 0).
int s_SetSuffix(std::span<const std::string> params);
int s_SetModel(std::span<const std::string> params);

// Registers "-Suffix", "-Model" and "-Replace" in the option table.
void s_RegisterOptions();

// None until "-Suffix" gives a value that is not all blanks.
const std::optional<std::string>& SkinSuffix();
// None until "-Model" gives a value that is not all blanks.
const std::optional<std::string>& ModelName();
// "-Replace" ORs in REPLACE_ALWAYS; so does the answer Always later on.
int& ReplaceFlags();

// Exit-time clean-up, after the option table: back to the start values.
void s_ClearStoredValues();

}  // namespace woundmap
