#pragma once

#include <string>
#include <string_view>

namespace jetlist::runtime {

// Turns text from the form it is read in into the form a page writer needs, in pieces of any
// size.
class TextConversion {
  public:
    TextConversion() = default;
    TextConversion(const TextConversion&) = delete;
    TextConversion& operator=(const TextConversion&) = delete;
    TextConversion(TextConversion&&) = default;
    TextConversion& operator=(TextConversion&&) = default;
    virtual ~TextConversion() = default;

    // Appends the conversion of one piece of text.
    virtual void convert(std::string_view piece, std::string& out) = 0;

    // Ends the text; the conversion then starts afresh.
    virtual void finish(std::string& out) = 0;

    // True while the end of a piece left a character incomplete.
    [[nodiscard]] virtual bool has_pending() const = 0;

    // True when every ASCII byte converts into itself, so ASCII text needs no conversion.
    [[nodiscard]] virtual bool keeps_ascii() const = 0;
};

}  // namespace jetlist::runtime
