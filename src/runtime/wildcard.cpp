#include "runtime/wildcard.h"

#include <cstddef>

#include "platform/ascii.h"

namespace jetlist::runtime {

namespace {

constexpr char kAnyRun = '*';
constexpr char kAnyOne = '?';

}  // namespace

bool has_wildcard(std::string_view word) {
    return word.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    // Where the latest "*" stood and where its run would end next: a mismatch after it
    // retries with the run one character longer, so the match takes linear steps per star.
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == kAnyOne ||
                    platform::ascii_upper(pattern[p]) == platform::ascii_upper(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
    return p == pattern.size();
}

}  // namespace jetlist::runtime
