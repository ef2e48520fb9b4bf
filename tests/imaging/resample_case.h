#pragma once
// One scaling of the resampler's tests: a name and the sizes before and
// after.

#include <cstdint>

namespace imaging_test {

struct SizeCase {
    const char* what;
    std::uint32_t width, height, new_width, new_height;
};

}  // namespace imaging_test
