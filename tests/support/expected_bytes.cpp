#include "support/expected_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "job/options.h"

namespace jetlist::testing {

std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string header(std::string_view path, int page, std::string_view stamp) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", page);
    return "        File: " + std::string(path) + "  " + std::string(stamp) + "  Page:" + number +
           "\n\n";
}

std::string numbered(int line, std::string_view text) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "% 4d      ", line);
    return prefix + std::string(text);
}

JobSettings settings_with(const std::vector<std::string_view>& words) {
    JobSettings settings;
    for (std::string_view word : words) {
        EXPECT_EQ(parse_option(word, settings), OptionOutcome::applied) << word;
    }
    return settings;
}

}  // namespace jetlist::testing
