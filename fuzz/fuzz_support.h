#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text_stream.h"

namespace jetlist::fuzz {

// A broken property is a finding: the fuzzer keeps the input that led here.
inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// Bytes as a text stream delivers them: no CR, and no Ctrl-Z as the last byte.
inline std::string cleaned(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == runtime::kEndMarker) bytes.remove_suffix(1);
    std::string out;
    for (char c : bytes) {
        if (c != '\r') out += c;
    }
    return out;
}

// Text as a written stream hands it over: every LF preceded by CR.
inline std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The most that each read of an in-memory channel delivers, in turn: 1 to 8 sizes.
inline std::vector<std::size_t> read_pieces(FuzzedDataProvider& in) {
    std::vector<std::size_t> pieces(in.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (std::size_t& piece : pieces) piece = in.ConsumeIntegralInRange<std::size_t>(1, 700);
    return pieces;
}

}  // namespace jetlist::fuzz
