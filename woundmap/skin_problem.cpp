/*
 * Tells memory shortages from other problems, by fault code where the type carries one, otherwise
 * by type alone.
 */
#include "woundmap/skin_problem.h"

namespace woundmap {

bool IsShortOfMemory(const SkinProblem& problem) {
    if (const auto* load = std::get_if<pak::PakProblem>(&problem))
        return load->What == pak::PakFault::NO_MEMORY;
    if (const auto* decode = std::get_if<DecodeProblem>(&problem))
        return decode->Fault == imaging::TgaFault::NO_MEMORY;
    // MissingArchive gives false, as would an alternative added without a test here.
    return std::holds_alternative<ScaleProblem>(problem) ||
           std::holds_alternative<CopyProblem>(problem);
}

}  // namespace woundmap
