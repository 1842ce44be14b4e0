// Finds the language of a file as a listing would (its name, then its first line) and says
// how long loading the languages took and how long the kinds of every line took, the best
// of three passes. Built on demand (the target syntax_highlight); run by hand:
//
//   syntax_highlight FILE [LANGUAGE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/syntax_highlighter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPasses = 3;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: syntax_highlight FILE [LANGUAGE]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> lines = lines_of(text);
    const std::optional<std::string_view> language =
        argc > 2 ? std::optional<std::string_view>(argv[2]) : std::nullopt;

    const Clock::time_point load_start = Clock::now();
    auto loaded = jetlist::printer::SyntaxLanguages::load();
    const double load_seconds = seconds_since(load_start);
    if (!loaded) return 1;
    const auto languages = std::move(*loaded);
    double best = 0;
    std::size_t span_count = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        const Clock::time_point start = Clock::now();
        const auto highlighter =
            languages->for_file(language, argv[1], lines.empty() ? "" : lines.front());
        if (highlighter == nullptr) return 1;
        std::vector<jetlist::printer::KindSpan> spans;
        span_count = 0;
        for (const std::string_view line : lines) {
            spans.clear();
            highlighter->highlight_line(line, spans);
            span_count += spans.size();
        }
        const double took = seconds_since(start);
        best = pass == 0 ? took : std::min(best, took);
    }
    std::printf("load %.3f s, %zu lines, %zu spans, highlighting %.3f s (best of %d)\n",
                load_seconds, lines.size(), span_count, best, kPasses);
    return 0;
}
