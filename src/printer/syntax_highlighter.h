#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jetlist::printer {

// What a stretch of text is, for emphasis.
enum class TextKind : uint8_t {
    plain,
    keyword,
    control_flow,
    comment,
    string,
    number,
    type,
    preprocessor
};
struct KindSpan {
    std::size_t offset;  // UTF-8 byte offsets
    std::size_t length;
    TextKind kind;
};

class SyntaxHighlighter {
  public:
    virtual ~SyntaxHighlighter() = default;
    virtual void highlight_line(std::string_view line, std::vector<KindSpan>& spans) = 0;
};

}  // namespace jetlist::printer
