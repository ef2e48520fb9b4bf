#pragma once
// A broken expectation inside a fuzz target is a crash, so that libFuzzer
// keeps the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void Require(bool holds, std::string_view expectation) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz expectation failed: %.*s\n", static_cast<int>(expectation.size()),
                 expectation.data());
    std::abort();
}

}  // namespace fuzz
