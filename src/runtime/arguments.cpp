#include "runtime/arguments.h"

#include "platform/program_path.h"

namespace jetlist::runtime {

std::vector<std::string> expand_arguments(int argc, const char* const* argv) {
    std::vector<std::string> words;
    words.push_back(platform::program_path(argc > 0 ? argv[0] : ""));
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

}  // namespace jetlist::runtime
