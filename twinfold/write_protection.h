#pragma once

#include <string>

namespace twinfold {

// True when the file must not be changed: the user may not write it, or it
// has no write permission bit at all. The second test keeps a read-only
// archive safe from root too, for whom access() grants every write.
bool p_IsWriteProtected(const std::string& path);

}  // namespace twinfold
