#pragma once
// twinfold's front end: its one option, the stored archive name, and the
// main routine around the fold.

#include <optional>
#include <span>
#include <string>

namespace twinfold {

// Option handler of "-Source": stores parameter 1 trimmed of blanks,
// lowered (A-Z) and ending in ".pak". Every value is accepted (result 0).
int p_SetSource(std::span<const std::string> params);

// Registers "-Source" in the option table.
void p_RegisterOptions();

// None until "-Source" is given; then a name ending in ".pak".
const std::optional<std::string>& SourceName();

// The work after a successful parse: "No PAK specified" and -1 without a
// source, otherwise the fold's status.
int p_ShrinkSource();

// The tool's main routine; returns the exit status.
int p_Main();

// Exit-time clean-up, after the option table: the source name is unset.
void p_ClearStoredValues();

}  // namespace twinfold
