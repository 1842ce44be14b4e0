#include "listing/source_text.h"

#include <algorithm>
#include <limits>

#include "listing/page_writer.h"
#include "listing/terminal_emphasis.h"
#include "platform/interruption.h"
#include "runtime/utf8.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

// A source line is read in pieces of at most this many bytes.
constexpr std::size_t kReadLimit = 4096 + 1;

// What is known of text that was not scanned: it may hold anything.
constexpr TextScan kUnscanned{true, true, true};

// The most cells one character fills.
constexpr std::size_t kWidestCharacter = 2;

// How each kind of text stands out: every reserved word bold (keywords, control flow, type
// keywords, import words), comments italic, and the kinds a colour where the writer has one. The
// colours are dark enough to read on paper and stay apart in grey.
struct KindEmphasis {
    TextKind kind;
    bool bold;
    bool italic;
    uint32_t colour;
};
constexpr KindEmphasis kKindEmphasis[] = {
    {TextKind::plain, false, false, kNoColour},
    {TextKind::keyword, true, false, kNoColour},
    {TextKind::control_flow, true, false, kNoColour},
    {TextKind::comment, false, true, 0x6A6A6A},
    {TextKind::string, false, false, 0x1B6E20},
    {TextKind::number, false, false, 0x8A4600},
    {TextKind::type, true, false, 0x1F4E9A},
    {TextKind::import_word, true, false, 0x7B1F9A},
    {TextKind::preprocessor, false, false, 0x7B1F9A},
};

// The kind of the text at a position and where it ends (at the latest at `size`); `span` is
// the first span that does not end before the position, moved on as the position moves on.
struct KindStretch {
    TextKind kind;
    std::size_t end;
};
KindStretch kind_at(const std::vector<KindSpan>& spans, std::size_t& span, std::size_t pos,
                    std::size_t size) {
    while (span < spans.size() && spans[span].offset + spans[span].length <= pos) ++span;
    if (span == spans.size()) return {TextKind::plain, size};
    if (spans[span].offset > pos) return {TextKind::plain, spans[span].offset};
    return {spans[span].kind, spans[span].offset + spans[span].length};
}

// A kind's emphasis over what the terminal sequences ask for.
Emphasis emphasis_of(TextKind kind, Emphasis emphasis) {
    // Plain text, the most of it, keeps what the terminal sequences ask for.
    if (kind == TextKind::plain) return emphasis;
    for (const KindEmphasis& row : kKindEmphasis) {
        if (row.kind != kind) continue;
        emphasis.bold = emphasis.bold || row.bold;
        emphasis.italic = emphasis.italic || row.italic;
        if (emphasis.colour == kNoColour) emphasis.colour = row.colour;
    }
    return emphasis;
}

}  // namespace

SourceText::SourceText(runtime::TextStream& source, const JobSettings& settings, FileText& text,
                       SyntaxHighlighter* highlighter)
    : source_(source),
      settings_(settings),
      text_(text),
      last_line_(settings.last_line ? int64_t{*settings.last_line}
                                    : std::numeric_limits<int64_t>::max()),
      budget_(highlighter != nullptr ? std::optional<HighlightBudget>(*highlighter) : std::nullopt),
      plain_lines_(!settings.emphasis && !budget_ &&
                   (text.conversion == nullptr || text.conversion->keeps_ascii())) {
    if (settings.emphasis) filter_.note_graphic_renditions();
}

bool SourceText::ready() {
    move_past_end();
    while (pending_.empty() && pending_end_ == TextEnd::more) {
        if (!read_more()) return false;
    }
    return true;
}

std::optional<std::string_view> SourceText::take_next_plain_line() {
    // Only a line taken plain ends with no bytes read: it changed nothing but the line number,
    // which moves past its end.
    if (end_taken_ && pending_end_ == TextEnd::line_end && !has_bytes_) {
        end_taken_ = false;
        pending_end_ = TextEnd::more;
        ++line_number_;
        if (line_number_ > last_line_) return std::nullopt;
    } else {
        if (!plain_lines_) return std::nullopt;
        move_past_end();
        if (has_bytes_ || line_end_read_ || !pending_.empty() || pending_end_ != TextEnd::more ||
            line_number_ < settings_.first_line || line_number_ > last_line_ || !filter_clear() ||
            (text_.conversion && text_.conversion->has_pending())) {
            return std::nullopt;
        }
    }
    std::string_view line;
    bool tab = false;
    const auto distance = static_cast<std::size_t>(settings_.tab_distance);
    // A line that the pipeline would read in pieces goes through it.
    if (!source_.read_printable_line(line, tab, kReadLimit - 1, distance != 0)) {
        // Plain lines come in stretches: after one that is not, the pipeline reads on until
        // it meets a few plain ones again.
        try_plain_ = false;
        plain_in_a_row_ = 0;
        return std::nullopt;
    }
    if (tab) {
        expanded_.clear();
        expand_tabs(line, 0, {distance, text_.unit}, expanded_);
        line = expanded_;
    }
    // Its end is handed out: the next read moves on to the next line.
    end_taken_ = true;
    pending_end_ = TextEnd::line_end;
    return line;
}

TextPiece SourceText::take(std::size_t room, bool line_empty) {
    if (pending_.empty()) {
        end_taken_ = true;
        return {{}, 0, pending_end_, {}};
    }
    const Run run = current_run();
    const std::string_view stretch = pending_.substr(0, run.end);
    ColumnSpan span = take_columns(stretch, room, text_.unit);
    if (span.bytes < stretch.size() && splits_caret_form(span.bytes)) {
        --span.bytes;
        --span.columns;
    }
    if (span.bytes == 0) {
        if (!line_empty) return {{}, 0, TextEnd::cut, {}};
        span = take_columns(stretch, kWidestCharacter, text_.unit);
    }
    const std::string_view piece = pending_.substr(0, span.bytes);
    pending_.remove_prefix(span.bytes);
    if (!pending_.empty()) {
        // The room filled, or only the emphasis changes: the printed line goes on.
        const TextEnd end = span.bytes < stretch.size() ? TextEnd::cut : TextEnd::more;
        return {piece, span.columns, end, run.emphasis};
    }
    if (pending_end_ != TextEnd::more) end_taken_ = true;
    return {piece, span.columns, pending_end_, run.emphasis};
}

// The stretch of pending text with the emphasis of its start: its length and its emphasis.
SourceText::Run SourceText::current_run() const {
    const auto offset = static_cast<std::size_t>(pending_.data() - queued_.data());
    for (const Run& run : queued_runs_) {
        if (run.end > offset) return {run.end - offset, run.emphasis};
    }
    return {pending_.size(), {}};
}

// Whether a cut after that many bytes of the pending text would part a caret form, as it
// would part a wide character.
bool SourceText::splits_caret_form(std::size_t bytes) const {
    if (caret_marks_.empty() || bytes == 0 || pending_[bytes - 1] != runtime::kCaret) return false;
    const char* caret = pending_.data() + bytes - 1;
    const auto ordinal = marks_before_ + static_cast<std::size_t>(
                                             std::count(queued_.data(), caret, runtime::kCaret));
    return ordinal < caret_marks_.size() && caret_marks_[ordinal];
}

// Notes which carets of the converted text begin the caret forms that the filter showed in
// the text before its conversion. A conversion that made or took a caret leaves them unknown.
void SourceText::note_caret_forms(std::string_view shown) {
    caret_marks_.clear();
    const std::vector<std::size_t> forms = filter_.take_caret_forms();
    if (forms.empty()) return;
    std::size_t next = 0;
    for (std::size_t at = shown.find(runtime::kCaret); at != std::string_view::npos;
         at = shown.find(runtime::kCaret, at + 1)) {
        const bool form = next < forms.size() && forms[next] == at;
        if (form) ++next;
        caret_marks_.push_back(form);
    }
    const std::string_view converted = converted_view_;
    if (static_cast<std::size_t>(std::count(converted.begin(), converted.end(), runtime::kCaret)) !=
        caret_marks_.size()) {
        caret_marks_.clear();
    }
}

// The carets of the converted text before a part of it.
std::size_t SourceText::carets_before(const char* part) const {
    if (caret_marks_.empty()) return 0;
    return static_cast<std::size_t>(std::count(converted_view_.data(), part, runtime::kCaret));
}

// Moves past the end handed out last: after a form feed comes the rest of the text read,
// after a line end the next line.
void SourceText::move_past_end() {
    if (!end_taken_) return;
    end_taken_ = false;
    if (pending_end_ == TextEnd::form_feed) {
        queue(after_);
        settle_line_end();
        return;
    }
    pending_end_ = TextEnd::more;
    ++line_number_;
    column_ = 0;
    has_bytes_ = false;
    highlighted_ = false;
}

// Reads the next piece of the source, or ends the line whose line end was read; false at
// the end of the range or of the source.
bool SourceText::read_more() {
    if (line_end_read_) {
        finish_line();
        return true;
    }
    if (source_ended_ || line_number_ > last_line_) return false;
    // Highlighting can take long between two reads of the source: an interruption is noticed
    // at every piece.
    if (budget_ && platform::interrupted_signal() != 0) return false;
    if (!source_.read_line(piece_, parted_, kReadLimit)) {
        source_ended_ = true;
        // A last line without a line end that was held for the highlighter.
        if (has_bytes_ && !held_.empty()) put_held();
        // The last line of a file that has no line end prints like the others.
        line_end_read_ = has_bytes_;
        return has_bytes_;
    }
    const bool line_ends = piece_.back() == '\n';
    if (line_number_ < settings_.first_line) {
        if (budget_) follow_unprinted(piece_, line_ends);
        if (line_ends) ++line_number_;
        return true;
    }
    // One look at the piece tells what it needs.
    const std::string_view text(piece_.data(), piece_.size() - (line_ends ? 1 : 0));
    const TextScan scan = scan_text(text);
    if (plain_lines_) count_plain_line(scan);
    whole_line_ = !has_bytes_ && line_ends && !scan.control;
    has_bytes_ = true;
    line_end_read_ = line_ends;
    if (prints_as_read(scan)) {
        queue_as_read(text, scan);
        return true;
    }
    take_in(text, scan, line_ends);
    settle_line_end();
    return true;
}

// Most lines need no stage of the pipeline but the TABs' expansion: read whole, with no control
// byte, no emphasis to find, and text that the conversion keeps as it is. Asked for every line.
inline bool SourceText::prints_as_read(const TextScan& scan) const {
    const runtime::TextConversion* conversion = text_.conversion.get();
    return whole_line_ && !budget_ && filter_clear() &&
           (conversion == nullptr ||
            (!scan.non_ascii && conversion->keeps_ascii() && !conversion->has_pending()));
}

// Such a line is queued as one run with its line end, as the stages would queue it; without a
// TAB to expand, as read.
void SourceText::queue_as_read(std::string_view line, const TextScan& scan) {
    converted_view_ = line;
    queued_scan_ = scan;
    caret_marks_.clear();
    marks_before_ = 0;
    queued_ = line;
    if (scan.tab && settings_.tab_distance != 0) {
        // The stops count from the line's start: a whole line begins at column 0.
        expanded_.clear();
        column_ = expand_tabs(
            line, 0, {static_cast<std::size_t>(settings_.tab_distance), text_.unit}, expanded_);
        queued_ = expanded_;
    }
    queued_runs_.assign(1, {queued_.size(), terminal_});
    pending_ = queued_;
    after_ = line.size() + 1;
    line_end_read_ = false;
    pending_end_ = TextEnd::line_end;
}

// A line before the range is given to the highlighter all the same, so that what it opens (a
// comment) is open where the range begins.
void SourceText::follow_unprinted(std::string_view text, bool line_ends) {
    if (line_ends) text.remove_suffix(1);
    if (held_.size() < kHighlightedLineBytes) held_.append(text);
    if (!line_ends) return;
    spans_.clear();
    budget_->highlight_line(held_, spans_);
    held_.clear();
}

// A piece of a source line as read, without its line end. With a highlighter at hand, the
// line's shown text is held until the line ends or is long enough, so that the highlighter
// sees it as one line; the rest of a long line prints without the kinds of its words.
void SourceText::take_in(std::string_view text, const TextScan& scan, bool line_ends) {
    const bool holding = budget_ && !highlighted_ && !budget_->spent();
    const std::string_view shown = shown_text(text, scan, holding);
    if (!holding) {
        put_shown(shown, shown.data() == text.data() ? std::optional(scan) : std::nullopt, false);
        return;
    }
    if (!line_ends && held_.size() < kHighlightedLineBytes) return;
    highlighted_ = !line_ends;
    put_held();
}

// The text with its controls shown, unless they go as they are; text without a control
// byte is shown as it is. Held text grows by it.
std::string_view SourceText::shown_text(std::string_view text, const TextScan& scan, bool holding) {
    const bool as_is = settings_.send_controls || (!filter_.pending() && !scan.control);
    if (as_is && !holding) return text;
    std::string& shown = holding ? held_ : shown_;
    if (!holding) shown.clear();
    if (as_is) {
        shown.append(text);
    } else {
        filter_.filter(text, shown);
    }
    return shown;
}

// The held line goes on, highlighted.
void SourceText::put_held() {
    std::swap(held_, shown_);
    held_.clear();
    put_shown(shown_, std::nullopt, true);
}

// Shown text goes on, with what a scan of it found if it was scanned: its terminal sequences and,
// when it is highlighted, the kinds of its words divide it into runs of one emphasis, each
// converted on its own (a plain line is one run, and ASCII text that the set holds as it is is not
// converted); then it is queued.
void SourceText::put_shown(std::string_view shown, const std::optional<TextScan>& scan,
                           bool highlight) {
    spans_.clear();
    if (highlight) budget_->highlight_line(shown, spans_);
    const runtime::TextConversion* conversion = text_.conversion.get();
    const bool as_is =
        conversion == nullptr ||
        (conversion->keeps_ascii() && !conversion->has_pending() &&
         (scan ? !scan->non_ascii : runtime::ascii_prefix_length(shown) == shown.size()));
    converted_.clear();
    runs_.clear();
    if (spans_.empty() && !filter_.has_graphic_renditions()) {
        add_run(shown, {0, shown.size()}, terminal_, as_is);  // a plain line: one run
    } else {
        divide_into_runs(shown, as_is);
    }
    converted_view_ = as_is ? shown : std::string_view(converted_);
    queued_scan_ = as_is && scan ? *scan : kUnscanned;
    mark_caret_forms(shown);
    queue(0);
}

// The terminal sequences and the kinds of the words divide the text into runs.
void SourceText::divide_into_runs(std::string_view shown, bool as_is) {
    const std::vector<ControlFilter::GraphicRendition> renditions =
        filter_.take_graphic_renditions();
    std::size_t mark = 0;
    std::size_t span = 0;
    const auto apply_renditions = [&](std::size_t at) {
        for (; mark < renditions.size() && renditions[mark].offset <= at; ++mark) {
            apply_graphic_rendition(renditions[mark].parameters, terminal_);
        }
    };
    for (std::size_t pos = 0; pos < shown.size();) {
        apply_renditions(pos);
        const KindStretch stretch = kind_at(spans_, span, pos, shown.size());
        std::size_t next = stretch.end;
        if (mark < renditions.size()) next = std::min(next, renditions[mark].offset);
        next = std::min(std::max(next, pos + 1), shown.size());
        add_run(shown, {pos, next}, emphasis_of(stretch.kind, terminal_), as_is);
        pos = next;
    }
    // A sequence at the end of the text holds for what follows.
    apply_renditions(shown.size());
}

// A stretch of shown text of one emphasis, converted unless it goes as it is, ends a run or
// lengthens the last one.
void SourceText::add_run(std::string_view shown, Stretch stretch, const Emphasis& emphasis,
                         bool as_is) {
    std::size_t end = stretch.end;
    if (!as_is) {
        text_.conversion->convert(shown.substr(stretch.begin, stretch.end - stretch.begin),
                                  converted_);
        end = converted_.size();
    }
    if (!runs_.empty() && runs_.back().emphasis == emphasis) {
        runs_.back().end = end;
    } else {
        runs_.push_back({end, emphasis});
    }
}

// The text that the line's end completes: the beginning of a sequence the line left open,
// a character its text left incomplete.
void SourceText::finish_line() {
    line_end_read_ = false;
    converted_.clear();
    if (filter_.pending()) {
        shown_.clear();
        filter_.finish_line(shown_);
        if (text_.conversion) {
            text_.conversion->convert(shown_, converted_);
        } else {
            converted_ = shown_;
        }
    }
    if (text_.conversion) text_.conversion->finish(converted_);
    converted_view_ = converted_;
    mark_caret_forms(shown_);
    whole_line_ = false;
    queued_scan_ = kUnscanned;
    runs_.assign(1, {converted_.size(), terminal_});
    queue(0);
    pending_end_ = TextEnd::line_end;
}

// A line end whose line needs nothing more follows its text at once.
void SourceText::settle_line_end() {
    if (!line_end_read_ || pending_end_ != TextEnd::more) return;
    if (filter_.pending() || (text_.conversion && text_.conversion->has_pending())) return;
    line_end_read_ = false;
    pending_end_ = TextEnd::line_end;
}

// The converted text from an offset: what comes before its next form feed is printed text,
// each run's TABs expanded on their own, the stops counted from the start of the source line;
// the rest waits. Text without a TAB is printed as it is.
void SourceText::queue(std::size_t from) {
    const std::string_view text = converted_view_.substr(from);
    const std::size_t form_feed =
        queued_scan_.control ? text.find(kFormFeed) : std::string_view::npos;
    const std::size_t end = from + std::min(form_feed, text.size());
    pending_end_ = form_feed == std::string_view::npos ? TextEnd::more : TextEnd::form_feed;
    after_ = end + 1;
    marks_before_ = carets_before(text.data());
    const auto distance = static_cast<std::size_t>(settings_.tab_distance);
    const std::string_view printed = converted_view_.substr(from, end - from);
    const bool expand =
        distance != 0 && queued_scan_.tab && printed.find(kTab) != std::string_view::npos;
    // Only a later piece of the same line needs to know where this one ended.
    if (distance != 0 && !expand && !whole_line_) column_ += count_columns(printed, text_.unit);
    if (expand) expanded_.clear();
    queued_runs_.clear();
    std::size_t begin = 0;
    for (const Run& run : runs_) {
        const std::size_t start = std::max(begin, from);
        const std::size_t stop = std::min(run.end, end);
        begin = run.end;
        if (start >= stop) continue;
        if (expand) {
            column_ = expand_tabs(converted_view_.substr(start, stop - start), column_,
                                  {distance, text_.unit}, expanded_);
        }
        queued_runs_.push_back({expand ? expanded_.size() : stop - from, run.emphasis});
    }
    queued_ = expand ? std::string_view(expanded_) : printed;
    pending_ = queued_;
}

}  // namespace jetlist::printer
