#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/control_filter.h"
#include "listing/job_settings.h"
#include "listing/page_writer.h"
#include "listing/text_form.h"
#include "runtime/text_stream.h"
#include "syntax/highlight_budget.h"
#include "syntax/syntax_highlighter.h"

namespace jetlist::printer {

// Where plain lines are rare (text in another script), a line is read as plain only after
// this many in a row: a try that fails costs a look at the line's start.
inline constexpr int kPlainLinesBeforeATry = 4;

// Why a piece of a source line's printed text ended.
enum class TextEnd {
    more,       // the text read so far ended: more of the line may follow
    cut,        // the room was filled and more of the line follows
    form_feed,  // a form feed of the text: the page ends before the line's next printed line
    line_end,   // the source line ended
};

// A piece of printed text: converted, TABs expanded, control bytes shown, at most the room
// asked for; it holds no form feed and no line end.
struct TextPiece {
    std::string_view text;
    std::size_t columns;
    TextEnd end;
    Emphasis emphasis;  // the same for the whole piece
};

// The text of the source lines of the range, as it prints, handed out a piece at a time: the
// source is read in pieces of a few KiB, never a whole line at once, and reading stops after
// the last line of the range.
class SourceText {
  public:
    // With emphasis (/K) the text's terminal colours and, given a highlighter, the kinds of its
    // words are the pieces' emphasis. The highlighter follows the file from its first line,
    // printed or not, and is given each line whole up to kHighlightedLineBytes.
    SourceText(runtime::TextStream& source, const JobSettings& settings, FileText& text,
               SyntaxHighlighter* highlighter);

    // Reads on until a piece is at hand; false once the range or the source has ended.
    [[nodiscard]] bool ready();

    // The number of the source line that the piece at hand belongs to.
    [[nodiscard]] int64_t line_number() const { return line_number_; }

    // The highlighter went over its budget: the rest of the file printed without the kinds of
    // its words.
    [[nodiscard]] bool highlighting_cut() const { return budget_ && budget_->spent(); }

    // Between source lines: the next line of the range whole, when it prints as it was read
    // but for its TABs (printable ASCII, one column a byte, no emphasis, nothing the conversion
    // changes), TABs expanded, as ready() and take() would hand it out; its line end is taken
    // too. Nothing, and nothing read, for any other line.
    // Whether take_plain_line can take any line of this text: none with emphasis.
    [[nodiscard]] bool takes_plain_lines() const { return plain_lines_; }
    [[nodiscard]] std::optional<std::string_view> take_plain_line() {
        // Asked before every piece: text that is not plain says so at once.
        if (!try_plain_) return std::nullopt;
        return take_next_plain_line();
    }

    // The piece at hand, of at most `room` columns: an empty printed line takes a wide
    // character that its room cannot hold all the same. Valid until the next ready().
    TextPiece take(std::size_t room, bool line_empty);

  private:
    // A stretch of text with one emphasis, by where it ends.
    struct Run {
        std::size_t end;
        Emphasis emphasis;
    };

    // Where a stretch of text begins and ends.
    struct Stretch {
        std::size_t begin;
        std::size_t end;
    };

    [[nodiscard]] std::optional<std::string_view> take_next_plain_line();
    void move_past_end();
    [[nodiscard]] bool read_more();
    void follow_unprinted(std::string_view text, bool line_ends);
    // Plain lines come in stretches: the next line is tried as one after a few in a row.
    // Asked for every line read.
    void count_plain_line(const TextScan& scan) {
        plain_in_a_row_ = !scan.control && !scan.non_ascii ? plain_in_a_row_ + 1 : 0;
        try_plain_ = plain_in_a_row_ >= kPlainLinesBeforeATry;
    }
    [[nodiscard]] bool prints_as_read(const TextScan& scan) const;
    // The control filter holds nothing of the text before back, and has noted nothing in it.
    [[nodiscard]] bool filter_clear() const {
        return !filter_.pending() && !filter_.has_graphic_renditions() &&
               !filter_.has_caret_forms();
    }
    void queue_as_read(std::string_view line, const TextScan& scan);
    void take_in(std::string_view text, const TextScan& scan, bool line_ends);
    [[nodiscard]] std::string_view shown_text(std::string_view text, const TextScan& scan,
                                              bool holding);
    void put_held();
    void put_shown(std::string_view shown, const std::optional<TextScan>& scan, bool highlight);
    void divide_into_runs(std::string_view shown, bool as_is);
    void add_run(std::string_view shown, Stretch stretch, const Emphasis& emphasis, bool as_is);
    void finish_line();
    void settle_line_end();
    void queue(std::size_t from);
    [[nodiscard]] Run current_run() const;
    [[nodiscard]] bool splits_caret_form(std::size_t bytes) const;
    // Most text shows no control byte: then there is nothing to note, and nothing is called.
    void mark_caret_forms(std::string_view shown) {
        if (!caret_marks_.empty() || filter_.has_caret_forms()) note_caret_forms(shown);
    }
    void note_caret_forms(std::string_view shown);
    [[nodiscard]] std::size_t carets_before(const char* part) const;

    runtime::TextStream& source_;
    const JobSettings& settings_;
    FileText& text_;
    int64_t line_number_ = 1;
    int64_t last_line_;
    bool has_bytes_ = false;      // bytes of the current line were read
    bool whole_line_ = false;     // the last read brought a whole line
    bool line_end_read_ = false;  // the last read ended its line; pending text comes first
    bool source_ended_ = false;
    bool end_taken_ = false;  // the end of pending_ was handed out: ready() moves past it
    std::size_t column_ = 0;  // columns of the source line so far: where its tab stops fall
    ControlFilter filter_;
    Emphasis terminal_;  // what the text's terminal sequences ask for so far (/K)

    // The one pipeline: the piece read, its controls shown, its runs converted, its TABs
    // expanded. Each stage hands the text on as it is when it has nothing to do.
    std::string_view piece_;                  // as read: a view of the source's buffer
    std::string parted_;                      // a piece that a refill of the buffer parted
    std::string shown_;                       // with its controls shown
    std::string converted_;                   // after conversion
    std::string expanded_;                    // after tab expansion
    std::string_view converted_view_;         // the converted text of the piece: one of the above
    std::vector<Run> runs_;                   // over converted_view_; a plain line is one run
    TextScan queued_scan_{true, true, true};  // of converted_view_: what it may hold
    std::string_view queued_;       // the printed text queued last, which pending_ is the rest of
    std::vector<Run> queued_runs_;  // over queued_
    std::string_view pending_;      // printed text not handed out yet
    std::size_t after_ = 0;         // where the text after the form feed that ends pending_ begins
    TextEnd pending_end_ = TextEnd::more;  // what follows pending_
    // The caret forms: for each caret of the converted text of the piece read, whether it
    // begins one; the carets before the printed text queued now.
    std::vector<bool> caret_marks_;
    std::size_t marks_before_ = 0;

    // With a highlighter only: the line is given to it whole, up to kHighlightedLineBytes.
    std::optional<HighlightBudget> budget_;
    std::string held_;             // the shown text of a line not highlighted yet
    bool highlighted_ = false;     // the line's start was highlighted: the rest of it prints plain
    std::vector<KindSpan> spans_;  // of the text highlighted last

    // Printable ASCII prints as it was read: no emphasis, and a conversion that keeps it.
    bool plain_lines_;
    bool try_plain_ = plain_lines_;  // plain lines came last, or none was read yet
    int plain_in_a_row_ = 0;         // of the lines read through the pipeline
};

}  // namespace jetlist::printer
