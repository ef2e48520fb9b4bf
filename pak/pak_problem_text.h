#pragma once
// How each problem of the pak layer reads, in one wording for both tools:
// each tool puts the name of its own routine before it ("s_LoadFileChunk: ",
// "p_ShrinkPAK: ").

#include <string>

#include "pak/pak_problem.h"

namespace pak {

// The problem as the user reads it, naming the file (or, for a member that
// is missing or does not fit in memory, the member); empty for no problem.
// "'x.pak': PAK invalid signature!", "'legs_t.tga': File is empty!".
std::string PakProblemText(const PakProblem& problem);

}  // namespace pak
