#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jetlist::printer {

// What one pass over a text found.
struct TextScan {
    bool tab = false;        // a TAB
    bool control = false;    // a control byte other than TAB: a form feed, ESC, DEL, ...
    bool non_ascii = false;  // a byte from 80 on
};

// One pass over the text, without a branch per byte: the common line is looked at once.
TextScan scan_text(std::string_view text);

// The longest terminal sequence that is dropped; a longer one shows in caret form.
inline constexpr std::size_t kLongestTerminalSequence = 128;

// Keeps a file's text from commanding the printer, piece by piece of a source line, on the
// bytes as read (a control byte is one byte in every set): a terminal sequence (ESC "[",
// parameter bytes 30 to 3F, intermediate bytes 20 to 2F, a final byte 40 to 7E), colours
// mostly, is dropped whole; ESC, DEL and the C0 controls other than TAB, LF, CR and form
// feed show in caret form ("^[", "^?", "^@"). An ESC "[" that the line does not complete
// shows in caret form too.
class ControlFilter {
  public:
    // Where a dropped "select graphic rendition" sequence (ESC "[" ... "m") stood in the shown
    // text, and its parameters.
    struct GraphicRendition {
        std::size_t offset;
        std::string parameters;
    };

    // Notes every such sequence from now on, each at the offset it had in the `out` text of
    // its filter() call or finish_line(), until the notes are taken.
    void note_graphic_renditions() { noting_ = true; }
    std::vector<GraphicRendition> take_graphic_renditions() { return std::move(renditions_); }
    [[nodiscard]] bool has_graphic_renditions() const { return !renditions_.empty(); }

    // Where each caret form shown since the last call begins, at the offset it had in the
    // `out` text of its filter() call or finish_line(): a cut keeps it whole.
    std::vector<std::size_t> take_caret_forms() { return std::move(caret_forms_); }
    [[nodiscard]] bool has_caret_forms() const { return !caret_forms_.empty(); }

    // Appends what is shown of a piece of a line.
    void filter(std::string_view piece, std::string& out);

    // Ends the line: the beginning of a sequence that it left open is shown.
    void finish_line(std::string& out);

    // A sequence began in an earlier piece of the line.
    [[nodiscard]] bool pending() const { return !held_.empty(); }

  private:
    void put(unsigned char byte, std::string& out);
    void release(std::string& out);

    std::string held_;  // ESC, or ESC "[" and what followed of the sequence so far
    bool noting_ = false;
    std::vector<GraphicRendition> renditions_;
    std::vector<std::size_t> caret_forms_;
};

}  // namespace jetlist::printer
