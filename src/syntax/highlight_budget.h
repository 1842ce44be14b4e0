#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/syntax_highlighter.h"

namespace jetlist::printer {

// The most of a line the highlighter is given: the library's cost can grow with the square
// of a line's length, and a line is its smallest step (it cannot be interrupted inside one).
inline constexpr std::size_t kHighlightedLineBytes = 8192;

// A file's highlighter held to a budget of processor time, so that emphasis costs at most a
// bounded multiple of a plain listing on any input: once one line or the file so far has
// taken more than its share, the rest of the file is not highlighted.
class HighlightBudget {
  public:
    explicit HighlightBudget(SyntaxHighlighter& highlighter) : highlighter_(highlighter) {}

    // The kinds of the line's first kHighlightedLineBytes, as SyntaxHighlighter gives them;
    // nothing once the budget is spent.
    void highlight_line(std::string_view line, std::vector<KindSpan>& spans);

    [[nodiscard]] bool spent() const { return spent_; }

  private:
    SyntaxHighlighter& highlighter_;
    std::chrono::nanoseconds used_{};
    std::size_t bytes_ = 0;  // given to the highlighter so far
    bool spent_ = false;
};

}  // namespace jetlist::printer
