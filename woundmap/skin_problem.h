#pragma once
// Every problem met on the way from the inputs to an output file, as a
// value: the steps that make a skin hand it back, and the run has it said
// (woundmap/messages.h) in its turn.

#include <string>
#include <variant>

#include "imaging/tga_problem.h"
#include "pak/pak_problem.h"
#include "woundmap/resource_archive.h"

namespace woundmap {

// An image whose bytes were loaded but do not decode; `Name` is the base's
// file name as found, or the template's member name.
struct DecodeProblem {
    std::string Name;
    imaging::TgaFault Fault = imaging::TgaFault::NONE;
};

// No memory to scale the template of that member name to its base's size.
struct ScaleProblem {
    std::string TemplateName;
};

// No memory for the output made from the base.
struct CopyProblem {};

using SkinProblem =
    std::variant<pak::PakProblem, DecodeProblem, MissingArchive, ScaleProblem, CopyProblem>;

// True for the problems that only say memory ran short: made again, at
// another moment, the same step may succeed.
bool IsShortOfMemory(const SkinProblem& problem);

}  // namespace woundmap
