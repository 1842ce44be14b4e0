// Option words, slash words and long options, in sequence on one settings record: whatever the
// words, the record stays one that the set-up, the geometry and the listing can work with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "job/long_options.h"
#include "job/options.h"

namespace {

using jetlist::JobSettings;
using jetlist::fuzz::require;

// Words are separated by NUL bytes, which no command-line word or option-file line holds; a
// word may end with the newline of an option-file line.
constexpr char kWordSeparator = '\0';

// Orientation, pitch, paper and quality are one value each by their types; what remains is
// that numbers and texts stay in their ranges.
void check(const JobSettings& s) {
    require(s.comment_text.value_or("").size() <= jetlist::kTextLimit,
            "comment text fits its field");
    require(s.break_text.value_or("").size() <= jetlist::kTextLimit, "break text fits its field");
    require(s.symbol_set_escape.size() <= 5, "symbol set escape fits its field");
    require(s.port_number >= 0 && s.port_number <= 3, "port number 0 to 3");
    require(!s.port_chosen || s.port_number >= 1, "a chosen port has a number");
    require(!s.output_file || !s.output_file->empty(), "an output file has a name");
    require(!s.output_file || (!s.output_to_file && !s.port_chosen),
            "an output file is the one destination chosen");
    require(s.first_line >= 0 && (!s.last_line || *s.last_line >= 1) && s.first_page >= 0,
            "line range and first page are not negative");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    JobSettings settings;
    check(settings);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(kWordSeparator), rest.size());
        const std::string_view word = rest.substr(0, end);
        if (jetlist::is_gnu_word(jetlist::option_word(word))) {
            static_cast<void>(jetlist::parse_gnu_option(word, settings));
        } else {
            jetlist::parse_option(word, settings);
        }
        check(settings);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return 0;
}
