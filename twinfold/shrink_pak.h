#pragma once

#include <string>

namespace twinfold {

// Rewrites the archive so that members with identical bytes share one stored
// copy. Returns the process exit status.
int p_ShrinkPAK(const std::string& name);

}  // namespace twinfold
