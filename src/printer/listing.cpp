#include "printer/listing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "printer/control_filter.h"
#include "printer/sheet_layout.h"
#include "runtime/format.h"
#include "runtime/utf8.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

// Where the listing of one file stands.
struct ListingState {
    int32_t page_line_count = 1;        // lines used on the current page
    int64_t line_number = 1;            // the number the next prefix shows
    int64_t page_number = 1;            // the number the next header shows
    bool continuation_pending = false;  // the next piece continues a cut line
};

// The numbered prefixes of the last line that had one. Prefixes of consecutive lines differ
// only in their digits, so the next one is counted up in place and formatted anew only when
// it needs another column: the listing writes one for every printed line.
struct NumberedPrefix {
    int64_t line_number = -1;
    std::string text;            // the prefix of the line's first piece
    std::string continuation;    // the prefix of its later pieces; made when first needed
    std::size_t text_width = 1;  // the columns of a piece behind this prefix
};

// Where the printing of the current source line stands.
struct LineState {
    std::size_t column = 0;  // columns of the source line so far: where its tab stops fall
    std::size_t filled = 0;  // columns on the printed line that is open
    bool open = false;       // a printed line has its prefix and no line end yet
    bool printed = false;    // a piece is printed: the next one is a continuation
    bool form_feed = false;  // the line held a form feed
    bool has_bytes = false;  // bytes of the line were read
    bool breaks = false;     // the line holds the break text: a new page follows it
};

// The texts of one file on their way to the printer.
struct TextHandling {
    FileText text;
    ControlFilter filter;   // unless the text's controls go as they are
    std::string shown;      // a piece of a line with its controls shown
    std::string converted;  // a piece of a line after conversion
    std::string expanded;   // a piece after tab expansion
    // The end of the source line's printed text, one byte shorter than the break text: a
    // break text that the next piece completes is found across the cut.
    std::string break_window;
};

struct Listing {
    std::string_view path;
    const ListingFormat& format;
    PageWriter& writer;
    ListingState state;
    NumberedPrefix prefix;
    SheetLayout sheet;
    TextHandling& handling;
    LineState line;
    std::size_t blank_prefix_width;  // the columns of a piece behind an unnumbered prefix
    bool page_has_body = false;      // a body line is printed on the current page
    bool form_feed_pending = false;  // the text asked for a new page before its next line
};

// The most cells one character fills.
constexpr std::size_t kWidestCharacter = 2;

// A source line is read in pieces of at most this many bytes.
constexpr std::size_t kReadLimit = 4096 + 1;

// What begins a page, and so which header it opens with.
enum class PageStart {
    first_of_file,  // the comment header when there is a comment
    page_full,      // the blank header in letter-quality and italic modes
    break_text,     // after a line that holds the break text: always the plain header
};

void write_header(Listing& listing, PageStart start) {
    const JobSettings& settings = listing.format.settings;
    const std::string_view timestamp = listing.format.timestamp;
    const int64_t page_number = listing.state.page_number;
    const bool with_comment =
        start == PageStart::first_of_file && settings.comment_text.has_value();
    if (start != PageStart::break_text && headers_blank(settings)) {
        listing.writer.write(kBlankHeader);
        return;
    }
    const HeaderFields fields{
        listing.path, timestamp,
        with_comment ? std::optional<std::string_view>(*settings.comment_text) : std::nullopt,
        page_number};
    listing.writer.write(fitted_header(fields, listing.sheet.header_width()));
}

// Every page opens here. A file's first page counts its header as one line, a later page as
// two: a full page holds lines_per_page lines either way, since a later page begins with the
// line that did not fit already counted.
void begin_page(Listing& listing, PageStart start) {
    write_header(listing, start);
    listing.state.page_line_count = start == PageStart::first_of_file ? 1 : 2;
    ++listing.state.page_number;
}

// Every page that another page of its file follows ends here: its form feed ejects it, or
// on a two-up sheet, the next page goes to the right half.
void end_page(Listing& listing) {
    listing.writer.turn_page(listing.sheet.next_page());
}

// A file's last page ends here, and so does its sheet: the next file begins on a new one.
void end_file(Listing& listing) {
    listing.writer.end_file(listing.sheet.end_of_file());
}

// Adds one to the number in a prefix; false when it would reach into the blank that always
// stands in front of the digits (the prefix then needs formatting anew).
bool count_up(std::string& text) {
    // The digits end a few columns from the right; a plain scan back to them is cheaper than
    // a search, and this runs for every printed line.
    std::size_t i = text.size();
    while (i > 0 && !platform::is_ascii_digit(text[i - 1])) --i;
    if (i == 0) return false;
    for (--i;; --i) {
        if (text[i] == ' ') {
            if (i == 0) return false;
            text[i] = '1';
            return true;
        }
        if (text[i] != '9') {
            ++text[i];
            return true;
        }
        text[i] = '0';
        if (i == 0) return false;
    }
}

// The columns of a piece behind a prefix: as many as the geometry gives a line, fewer when
// a long line number would push the piece past the page or half.
std::size_t text_width(const ListingFormat& format, const SheetLayout& sheet,
                       std::size_t prefix_columns) {
    const auto chars = static_cast<std::size_t>(std::max(format.geometry.chars_per_line, 1));
    const std::size_t width = sheet.line_width();
    const std::size_t room = width > prefix_columns ? width - prefix_columns : 1;
    return std::max<std::size_t>(std::min(chars, room), 1);
}

// The prefixes of the source line being printed, brought up to its number.
NumberedPrefix& current_prefix(Listing& listing) {
    NumberedPrefix& prefix = listing.prefix;
    const int64_t number = listing.state.line_number;
    if (prefix.line_number != number) {
        if (prefix.line_number + 1 != number || !count_up(prefix.text)) {
            runtime::format_into(prefix.text, kNumberedPrefixFormat, {number});
            prefix.text_width = text_width(listing.format, listing.sheet, prefix.text.size());
        }
        prefix.line_number = number;
        prefix.continuation.clear();
    }
    return prefix;
}

// The columns a piece of the current source line fills at most.
std::size_t line_width(Listing& listing) {
    if (listing.format.settings.no_line_numbers) return listing.blank_prefix_width;
    return current_prefix(listing).text_width;
}

void write_prefix(Listing& listing) {
    const bool continuation = listing.state.continuation_pending;
    listing.state.continuation_pending = false;
    if (listing.format.settings.no_line_numbers) {
        listing.writer.write(continuation ? kBlankContinuationPrefix : kBlankPrefix);
        return;
    }
    NumberedPrefix& prefix = current_prefix(listing);
    if (!continuation) {
        listing.writer.write(prefix.text);
        return;
    }
    if (prefix.continuation.empty()) {
        prefix.continuation = prefix.text;
        prefix.continuation[prefix.continuation.find_last_not_of(' ') + 1] = kContinuationMark;
    }
    listing.writer.write(prefix.continuation);
}

// A page that the text ends: a form feed of the text or a break text.
void start_new_page(Listing& listing, PageStart start) {
    end_page(listing);
    begin_page(listing, start);
    listing.page_has_body = false;
    listing.form_feed_pending = false;
}

// Begins a printed line: a new page first when the page is full or a form feed asked for
// one (the new page counts this line either way), then the prefix.
void open_printed_line(Listing& listing) {
    ListingState& state = listing.state;
    const bool form_fed = std::exchange(listing.form_feed_pending, false);
    if (form_fed || ++state.page_line_count >= listing.format.geometry.lines_per_page) {
        start_new_page(listing, PageStart::page_full);
    }
    listing.page_has_body = true;
    state.continuation_pending = listing.line.printed;
    write_prefix(listing);
    listing.line.open = true;
    listing.line.printed = true;
    listing.line.filled = 0;
}

// Looks for the break text in printed text of the source line, continuing the text printed
// before it.
void search_for_break(Listing& listing, std::string_view printed, const std::string& break_text) {
    std::string& window = listing.handling.break_window;
    window.append(printed);
    if (window.find(break_text) != std::string::npos) {
        listing.line.breaks = true;
        window.clear();
        return;
    }
    const std::size_t keep = break_text.size() - 1;
    if (window.size() > keep) window.erase(0, window.size() - keep);
}

// Small enough to inline: most listings have no break text, and this runs for every line.
void look_for_break(Listing& listing, std::string_view printed) {
    const std::optional<std::string>& break_text = listing.format.settings.break_text;
    if (break_text && !listing.line.breaks) search_for_break(listing, printed, *break_text);
}

// A source line that held the break text ends its page.
void break_after_line(Listing& listing) {
    listing.handling.break_window.clear();
    if (listing.line.breaks) start_new_page(listing, PageStart::break_text);
}

// How a printed line ends.
enum class PieceEnd {
    cut,               // more of its source line follows
    line_end,          // the source line ends
    line_end_written,  // the source line ends with the line end the text brought
};

// Ends a printed line (its line end written unless the text brought it), then, after a
// source line's last piece, its break, then double spacing.
void close_printed_line(Listing& listing, PieceEnd end = PieceEnd::cut) {
    const JobSettings& settings = listing.format.settings;
    ListingState& state = listing.state;
    if (end != PieceEnd::line_end_written) listing.writer.write(kLineEnd);
    listing.line.open = false;
    if (end != PieceEnd::cut) break_after_line(listing);
    if (settings.double_space &&
        state.page_line_count < listing.format.geometry.lines_per_page - 1) {
        listing.writer.write(kLineEnd);
        ++state.page_line_count;
    }
}

// Prints text that holds no TAB to expand, no form feed and no line end, cut into printed
// lines of the line width. A line is cut only when more text follows, so a line that fills
// the width exactly gets no empty continuation.
void put_text(Listing& listing, std::string_view text) {
    const std::size_t width = line_width(listing);
    LineState& line = listing.line;
    while (!text.empty()) {
        if (line.open && line.filled >= width) close_printed_line(listing);
        if (!line.open) open_printed_line(listing);
        ColumnSpan span = take_columns(text, width - line.filled, listing.handling.text.unit);
        if (span.bytes == 0) {
            // A wide character that the rest of the line cannot hold begins the next printed
            // line; one that no line can hold goes alone.
            if (line.filled > 0) {
                line.filled = width;
                continue;
            }
            span = take_columns(text, kWidestCharacter, listing.handling.text.unit);
        }
        const std::string_view part = text.substr(0, span.bytes);
        listing.writer.write(part);
        look_for_break(listing, part);
        line.filled += span.columns;
        text.remove_prefix(span.bytes);
    }
}

// Text without form feeds: TABs become blanks up to the next stop, counted from the start
// of the source line.
void put_run(Listing& listing, std::string_view text) {
    const auto distance = static_cast<std::size_t>(listing.format.settings.tab_distance);
    const ColumnUnit unit = listing.handling.text.unit;
    if (distance == 0) {
        put_text(listing, text);
    } else if (text.find(kTab) == std::string_view::npos) {
        listing.line.column += count_columns(text, unit);
        put_text(listing, text);
    } else {
        std::string& expanded = listing.handling.expanded;
        expanded.clear();
        listing.line.column = expand_tabs(text, listing.line.column, {distance, unit}, expanded);
        put_text(listing, expanded);
    }
}

// A form feed ends the printed line; the next printed line begins a new page, unless the
// page has no body line yet.
void form_feed(Listing& listing) {
    listing.line.form_feed = true;
    if (listing.line.open) close_printed_line(listing);
    if (listing.page_has_body) listing.form_feed_pending = true;
}

// Converted text of a line, without its line end.
void put_converted(Listing& listing, std::string_view text) {
    for (;;) {
        const std::size_t form_feed_at = text.find(kFormFeed);
        put_run(listing, text.substr(0, form_feed_at));
        if (form_feed_at == std::string_view::npos) return;
        form_feed(listing);
        text.remove_prefix(form_feed_at + 1);
    }
}

// ASCII text that the set holds as it is needs no conversion.
bool needs_conversion(const TextHandling& handling, std::string_view text) {
    const std::unique_ptr<runtime::TextConversion>& conversion = handling.text.conversion;
    if (!conversion) return false;
    return !conversion->keeps_ascii() || conversion->has_pending() ||
           runtime::ascii_prefix_length(text) != text.size();
}

// Text of a source line as shown, without its line end.
void put_shown_text(Listing& listing, std::string_view text) {
    TextHandling& handling = listing.handling;
    if (!needs_conversion(handling, text)) {
        put_converted(listing, text);
        return;
    }
    handling.converted.clear();
    handling.text.conversion->convert(text, handling.converted);
    put_converted(listing, handling.converted);
}

// A piece of a source line as read, without its line end, and what its scan found: its
// controls are shown, unless they go as they are.
void put_read_text(Listing& listing, std::string_view text, const TextScan& scan) {
    TextHandling& handling = listing.handling;
    if (listing.format.settings.send_controls || (!handling.filter.pending() && !scan.control)) {
        put_shown_text(listing, text);
        return;
    }
    handling.shown.clear();
    handling.filter.filter(text, handling.shown);
    put_shown_text(listing, handling.shown);
}

// The end of a source line: a line that printed nothing and held no form feed prints as an
// empty line.
void end_source_line(Listing& listing) {
    TextHandling& handling = listing.handling;
    if (handling.filter.pending()) {
        handling.shown.clear();
        handling.filter.finish_line(handling.shown);
        put_shown_text(listing, handling.shown);
    }
    if (handling.text.conversion) {
        handling.converted.clear();
        handling.text.conversion->finish(handling.converted);
        put_converted(listing, handling.converted);
    }
    if (listing.line.open) {
        close_printed_line(listing, PieceEnd::line_end);
    } else if (!listing.line.printed && !listing.line.form_feed) {
        open_printed_line(listing);
        close_printed_line(listing, PieceEnd::line_end);
    } else {
        break_after_line(listing);  // its last piece ended at a form feed
    }
    listing.line = {};
    ++listing.state.line_number;
}

// ASCII text that the set holds as it is needs no conversion; what the scan of a line found
// stands for its own look.
bool line_needs_conversion(const TextHandling& handling, const TextScan& scan) {
    const std::unique_ptr<runtime::TextConversion>& conversion = handling.text.conversion;
    if (!conversion) return false;
    return !conversion->keeps_ascii() || conversion->has_pending() || scan.non_ascii;
}

// A whole line as it prints, its line end included: converted and with its TABs expanded;
// nothing when it holds a form feed or another control byte, or must be cut. The line ends
// with its line end; the scan is that of the text before it.
const std::string* printable_line(Listing& listing, const std::string& line, const TextScan& scan) {
    TextHandling& handling = listing.handling;
    const std::string* whole = &line;
    if (scan.control) return nullptr;
    if (line_needs_conversion(handling, scan)) {
        // The line end follows the last character, so nothing is left pending.
        handling.converted.clear();
        handling.text.conversion->convert(line, handling.converted);
        whole = &handling.converted;
    }
    std::string_view text(whole->data(), whole->size() - 1);
    const auto distance = static_cast<std::size_t>(listing.format.settings.tab_distance);
    const ColumnUnit unit = handling.text.unit;
    if (distance != 0 && scan.tab) {
        handling.expanded.clear();
        expand_tabs(text, 0, {distance, unit}, handling.expanded);
        handling.expanded.push_back('\n');
        whole = &handling.expanded;
        text = std::string_view(whole->data(), whole->size() - 1);
    }
    if (count_columns(text, unit) > line_width(listing)) return nullptr;
    return whole;
}

// The common line, whole in one read, that fits the width and holds no form feed, goes to
// the printer with its line end in one write.
bool put_plain_line(Listing& listing, const std::string& line, const TextScan& scan) {
    const std::string* whole = printable_line(listing, line, scan);
    if (whole == nullptr) return false;
    open_printed_line(listing);
    listing.writer.write(*whole);
    look_for_break(listing, std::string_view(whole->data(), whole->size() - 1));
    close_printed_line(listing, PieceEnd::line_end_written);
    listing.line = {};
    ++listing.state.line_number;
    return true;
}

// Reads the source a piece at a time, never a whole line, and prints the lines of the
// range; reading stops after the range.
void print_lines(Listing& listing, runtime::TextStream& source) {
    const JobSettings& settings = listing.format.settings;
    ListingState& state = listing.state;
    std::string piece;
    const int64_t last_line =
        settings.last_line ? int64_t{*settings.last_line} : std::numeric_limits<int64_t>::max();
    while (state.line_number <= last_line && source.read_line(piece, kReadLimit)) {
        const bool line_ends = piece.back() == '\n';
        if (state.line_number < settings.first_line) {
            if (line_ends) ++state.line_number;
            continue;
        }
        // One look at the piece serves both ways of printing it.
        const std::string_view text(piece.data(), piece.size() - (line_ends ? 1 : 0));
        const TextScan scan = scan_text(text);
        if (!listing.line.has_bytes && line_ends && put_plain_line(listing, piece, scan)) continue;
        listing.line.has_bytes = true;
        put_read_text(listing, text, scan);
        if (line_ends) end_source_line(listing);
    }
    // The last line of a file that has no line end prints like the others.
    if (listing.line.has_bytes) end_source_line(listing);
}

// The break text as the text prints: its controls shown like the text's, then converted.
std::string shown_break_text(TextHandling& handling, const JobSettings& settings) {
    if (settings.send_controls) return convert_text(handling.text, *settings.break_text);
    std::string shown;
    ControlFilter filter;
    filter.filter(*settings.break_text, shown);
    filter.finish_line(shown);
    return convert_text(handling.text, shown);
}

}  // namespace

bool print_listing(const SourceFile& source, const ListingFormat& format,
                   PageWriter& writer, runtime::TextStream& standard_output) {
    standard_output.write(runtime::format(
        kProgressFormat, {standard_output.is_terminal() ? runtime::visible_controls(source.path)
                                                        : std::string(source.path)}));
    const TextEncoding encoding = file_encoding(format.settings.text_encoding, source.stream);
    TextHandling handling{writer.begin_file(encoding), {}, {}, {}, {}, {}};

    // The header's file name and comment and the break text take the text's conversion.
    JobSettings settings = format.settings;
    const std::string path = convert_text(handling.text, source.path);
    if (settings.comment_text)
        settings.comment_text = convert_text(handling.text, *settings.comment_text);
    if (settings.break_text) settings.break_text = shown_break_text(handling, settings);
    // An empty break text breaks nowhere.
    if (settings.break_text && settings.break_text->empty()) settings.break_text.reset();
    const ListingFormat file_format{settings, format.geometry, format.timestamp};

    const SheetLayout sheet(settings.two_up, format.geometry);
    Listing listing{path,     file_format, writer,
                    {},       {},          sheet,
                    handling, {},          text_width(file_format, sheet, kBlankPrefix.size())};
    listing.state.page_number = settings.first_page;
    begin_page(listing, PageStart::first_of_file);
    print_lines(listing, source.stream);
    end_file(listing);
    return !source.stream.failed();
}

}  // namespace jetlist::printer
