#pragma once

#include <cstdio>
#include <cstdlib>

namespace jetlist::fuzz {

// A broken property is a finding: the fuzzer keeps the input that led here.
inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace jetlist::fuzz
