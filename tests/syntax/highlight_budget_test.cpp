#include "syntax/highlight_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/processor_time.h"

namespace jetlist::printer {
namespace {

// Records what it is given; a slow one works for a while on each line.
class RecordingHighlighter final : public SyntaxHighlighter {
  public:
    explicit RecordingHighlighter(std::chrono::milliseconds work) : work_(work) {}
    void highlight_line(std::string_view line, std::vector<KindSpan>& spans) override {
        given.push_back(line.size());
        spans.push_back({0, 1, TextKind::keyword});
        const std::chrono::nanoseconds start = platform::processor_time();
        while (platform::processor_time() - start < work_) {
        }
    }
    std::vector<std::size_t> given;

  private:
    std::chrono::milliseconds work_;
};

TEST(HighlightBudget, ALineIsGivenUpTo8KiBAndASlowLineEndsTheFilesHighlighting) {
    RecordingHighlighter quick(std::chrono::milliseconds(0));
    HighlightBudget budget(quick);
    std::vector<KindSpan> spans;
    for (const std::size_t size : {std::size_t{10}, std::size_t{8192}, std::size_t{100000}}) {
        budget.highlight_line(std::string(size, 'x'), spans);
    }
    EXPECT_EQ(quick.given, (std::vector<std::size_t>{10, 8192, 8192}));
    EXPECT_FALSE(budget.spent());

    RecordingHighlighter slow(std::chrono::milliseconds(60));
    HighlightBudget slow_budget(slow);
    spans.clear();
    slow_budget.highlight_line("first", spans);
    EXPECT_TRUE(slow_budget.spent());
    EXPECT_EQ(spans.size(), 1U);  // the line that went over keeps its kinds
    slow_budget.highlight_line("second", spans);
    EXPECT_EQ(slow.given.size(), 1U);
    EXPECT_EQ(spans.size(), 1U);
}

TEST(HighlightBudget, LinesWithinTheirShareEndTheFilesHighlightingOnceTheFileGoesOver) {
    // 30 ms a line of 10 bytes: each within the line's share, the file over its half second
    // after about 17 lines.
    RecordingHighlighter steady(std::chrono::milliseconds(30));
    HighlightBudget budget(steady);
    std::vector<KindSpan> spans;
    for (int i = 0; i < 40 && !budget.spent(); ++i) budget.highlight_line("0123456789", spans);
    EXPECT_TRUE(budget.spent());
    EXPECT_GE(steady.given.size(), 16U);
    EXPECT_LE(steady.given.size(), 18U);
}

}  // namespace
}  // namespace jetlist::printer
