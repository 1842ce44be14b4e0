#include "listing/listing.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "listing/control_filter.h"
#include "listing/numbered_prefix.h"
#include "listing/sheet_layout.h"
#include "listing/source_text.h"
#include "runtime/format.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

// Where the listing of one file stands on its page.
struct PageState {
    int32_t line_count = 1;          // lines used on the current page
    int64_t number = 1;              // the number the next header shows
    bool has_body = false;           // a body line is printed on the current page
    bool form_feed_pending = false;  // the text asked for a new page before its next line
};

// Where the printing of the current source line stands.
struct LineState {
    std::size_t filled = 0;  // columns on the printed line that is open
    bool open = false;       // a printed line has its prefix and no line end yet
    bool printed = false;    // a piece is printed: the next one is a continuation
    bool form_feed = false;  // the line held a form feed
    bool breaks = false;     // the line holds the break text: a new page follows it
};

struct Listing {
    std::string_view path;
    const ListingFormat& format;
    PageWriter& writer;
    SourceText& text;
    SheetLayout sheet;
    PageState page;
    LineState line;
    NumberedPrefix prefix;
    std::size_t numbered_width = 1;  // the columns of a piece behind the numbered prefix
    std::size_t blank_width;         // the columns of a piece behind an unnumbered prefix
    // The end of the source line's printed text, one byte shorter than the break text: a
    // break text that the next piece completes is found across the cut.
    std::string break_window;
};

// What begins a page, and so which header it opens with.
enum class PageStart {
    first_of_file,  // the comment header when there is a comment
    page_full,      // the blank header in letter-quality and italic modes
    break_text,     // after a line that holds the break text: always the plain header
};

void write_header(Listing& listing, PageStart start) {
    const JobSettings& settings = listing.format.settings;
    const std::string_view timestamp = listing.format.timestamp;
    const int64_t page_number = listing.page.number;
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
    listing.page.line_count = start == PageStart::first_of_file ? 1 : 2;
    ++listing.page.number;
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

// The columns of a piece behind a prefix: as many as the geometry gives a line, fewer when
// a long line number would push the piece past the page or half.
std::size_t text_width(const ListingFormat& format, const SheetLayout& sheet,
                       std::size_t prefix_columns) {
    const auto chars = static_cast<std::size_t>(std::max(format.geometry.chars_per_line, 1));
    const std::size_t width = sheet.line_width();
    const std::size_t room = width > prefix_columns ? width - prefix_columns : 1;
    return std::max<std::size_t>(std::min(chars, room), 1);
}

// The columns a piece of the current source line fills at most.
std::size_t line_width(Listing& listing) {
    if (listing.format.settings.no_line_numbers) return listing.blank_width;
    if (listing.prefix.move_to(listing.text.line_number())) {
        listing.numbered_width =
            text_width(listing.format, listing.sheet, listing.prefix.first().size());
    }
    return listing.numbered_width;
}

void write_prefix(Listing& listing) {
    const bool continuation = listing.line.printed;
    if (listing.format.settings.no_line_numbers) {
        listing.writer.write(continuation ? kBlankContinuationPrefix : kBlankPrefix);
        return;
    }
    listing.prefix.move_to(listing.text.line_number());
    listing.writer.write(continuation ? listing.prefix.continuation() : listing.prefix.first());
}

// A page that the text ends: a form feed of the text or a break text.
void start_new_page(Listing& listing, PageStart start) {
    end_page(listing);
    begin_page(listing, start);
    listing.page.has_body = false;
    listing.page.form_feed_pending = false;
}

// Begins a printed line: a new page first when the page is full or a form feed asked for
// one (the new page counts this line either way), then the prefix.
void open_printed_line(Listing& listing) {
    PageState& page = listing.page;
    const bool form_fed = std::exchange(page.form_feed_pending, false);
    if (form_fed || ++page.line_count >= listing.format.geometry.lines_per_page) {
        start_new_page(listing, PageStart::page_full);
    }
    page.has_body = true;
    write_prefix(listing);
    listing.line.open = true;
    listing.line.printed = true;
    listing.line.filled = 0;
}

// Looks for the break text in printed text of the source line, continuing the text printed
// before it.
void search_for_break(Listing& listing, std::string_view printed, const std::string& break_text) {
    std::string& window = listing.break_window;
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
    listing.break_window.clear();
    if (listing.line.breaks) start_new_page(listing, PageStart::break_text);
}

// Ends a printed line, then, after a source line's last piece, its break, then double
// spacing.
void close_printed_line(Listing& listing, bool source_line_ends) {
    const JobSettings& settings = listing.format.settings;
    PageState& page = listing.page;
    listing.writer.write(kLineEnd);
    listing.line.open = false;
    if (source_line_ends) break_after_line(listing);
    if (settings.double_space && page.line_count < listing.format.geometry.lines_per_page - 1) {
        listing.writer.write(kLineEnd);
        ++page.line_count;
    }
}

// Prints a piece of text on the printed line, opening it first when needed.
void put_piece(Listing& listing, const TextPiece& piece) {
    if (!listing.line.open) open_printed_line(listing);
    if (listing.format.settings.emphasis) listing.writer.emphasise(piece.emphasis);
    listing.writer.write(piece.text);
    look_for_break(listing, piece.text);
    listing.line.filled += piece.columns;
}

// A form feed ends the printed line; the next printed line begins a new page, unless the
// page has no body line yet.
void form_feed(Listing& listing) {
    listing.line.form_feed = true;
    if (listing.line.open) close_printed_line(listing, false);
    if (listing.page.has_body) listing.page.form_feed_pending = true;
}

// The end of a source line: a line that printed nothing and held no form feed prints as an
// empty line.
void end_source_line(Listing& listing) {
    if (listing.line.open) {
        close_printed_line(listing, true);
    } else if (!listing.line.printed && !listing.line.form_feed) {
        open_printed_line(listing);
        close_printed_line(listing, true);
    } else {
        break_after_line(listing);  // its last piece ended at a form feed
    }
    listing.line = {};
}

// The page loop: each piece of text goes on the printed line under way, and what ended it
// ends that line, the source line or the page.
void print_lines(Listing& listing) {
    SourceText& text = listing.text;
    while (text.ready()) {
        const std::size_t width = line_width(listing);
        const LineState& line = listing.line;
        const std::size_t room = line.open ? width - std::min(line.filled, width) : width;
        const TextPiece piece = text.take(room, !line.open || line.filled == 0);
        if (!piece.text.empty()) put_piece(listing, piece);
        switch (piece.end) {
            case TextEnd::more:
                break;
            case TextEnd::cut:
                close_printed_line(listing, false);
                break;
            case TextEnd::form_feed:
                form_feed(listing);
                break;
            case TextEnd::line_end:
                end_source_line(listing);
                break;
        }
    }
}

// The break text as the text prints: its controls shown like the text's, then converted.
std::string shown_break_text(FileText& text, const JobSettings& settings) {
    if (settings.send_controls) return convert_text(text, *settings.break_text);
    std::string shown;
    ControlFilter filter;
    filter.filter(*settings.break_text, shown);
    filter.finish_line(shown);
    return convert_text(text, shown);
}

// The highlighter of the file's language: named by /K"name", else told by the file's name or
// its first line (as far as it is at hand: a pipe's first read).
std::unique_ptr<SyntaxHighlighter> file_highlighter(const SourceFile& source,
                                                    const ListingFormat& format) {
    if (format.languages == nullptr) return nullptr;
    const std::optional<std::string>& language = format.settings.emphasis_language;
    if (language) return format.languages->for_file(*language, source.path, {});
    const std::string_view start = source.stream.peek(kEncodingSampleSize);
    return format.languages->for_file(std::nullopt, source.path, start.substr(0, start.find('\n')));
}

}  // namespace

ListingOutcome print_listing(const SourceFile& source, const ListingFormat& format,
                             PageWriter& writer, runtime::TextStream& standard_output) {
    standard_output.write(runtime::format(
        kProgressFormat, {standard_output.is_terminal() ? runtime::visible_controls(source.path)
                                                        : std::string(source.path)}));
    const TextEncoding encoding = file_encoding(format.settings.text_encoding, source.stream);
    FileText text = writer.begin_file(encoding);

    JobSettings settings = format.settings;
    if (!text.to_printer) {
        settings.send_controls = false;
        if (settings.tab_distance == 0) settings.tab_distance = kDefaultTabDistance;
    }
    const std::string path = header_text(text, source.path);
    if (settings.comment_text) settings.comment_text = header_text(text, *settings.comment_text);
    // The break text is looked for in the text as it prints.
    if (settings.break_text) settings.break_text = shown_break_text(text, settings);
    // An empty break text breaks nowhere.
    if (settings.break_text && settings.break_text->empty()) settings.break_text.reset();
    const ListingFormat file_format{settings, format.geometry, format.timestamp, format.languages};

    const std::unique_ptr<SyntaxHighlighter> highlighter = file_highlighter(source, format);
    SourceText source_text(source.stream, settings, text, highlighter.get());
    const SheetLayout sheet(settings.two_up, format.geometry);
    Listing listing{
        path, file_format, writer, source_text, sheet,
        {},   {},          {},     1,           text_width(file_format, sheet, kBlankPrefix.size()),
        {}};
    listing.page.number = settings.first_page;
    begin_page(listing, PageStart::first_of_file);
    print_lines(listing);
    end_file(listing);
    return {!source.stream.failed(), source_text.highlighting_cut()};
}

}  // namespace jetlist::printer
