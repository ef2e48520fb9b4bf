#pragma once

namespace woundmap {

// The tool's main routine: registration, banner, parse, the required-option
// checks, then the generation. Returns the exit status.
int s_Main();

}  // namespace woundmap
