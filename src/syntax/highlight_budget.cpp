#include "syntax/highlight_budget.h"

#include <algorithm>

#include "platform/processor_time.h"

namespace jetlist::printer {

namespace {

// An ordinary line takes microseconds, an 8 KiB line of minified code a few milliseconds: a
// line that takes longer has met one of the library's slow paths (a shell word after an
// unclosed "[" takes about 0.1 s however short).
constexpr std::chrono::milliseconds kLineBudget{50};
// The file's share: a start, then about twice what the slowest ordinary text takes (minified
// JavaScript, 1.2 microseconds a byte; C 0.2), so that constructs left open, whose cost grows
// with the square of the file, stop in time.
constexpr std::chrono::milliseconds kFileBudgetStart{500};
constexpr std::chrono::nanoseconds kFileBudgetPerByte{2500};

}  // namespace

void HighlightBudget::highlight_line(std::string_view line, std::vector<KindSpan>& spans) {
    if (spent_) return;
    const std::string_view given = line.substr(0, std::min(line.size(), kHighlightedLineBytes));
    const std::chrono::nanoseconds start = platform::processor_time();
    highlighter_.highlight_line(given, spans);
    const std::chrono::nanoseconds took = platform::processor_time() - start;
    used_ += took;
    bytes_ += given.size();
    const auto share = kFileBudgetStart + kFileBudgetPerByte * static_cast<int64_t>(bytes_);
    spent_ = took > kLineBudget || used_ > share;
}

}  // namespace jetlist::printer
