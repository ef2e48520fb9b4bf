#include "shrink_pak.h"

#include "common/console.h"

namespace twinfold {

int p_ShrinkPAK(const std::string&) {
    common::u_PrintLine("twinfold: folding is not implemented yet");
    return 1;
}

}  // namespace twinfold
