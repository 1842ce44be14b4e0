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
    int32_t lines = 0;               // printed lines on the page, its header's included
    int32_t capacity = 0;            // the printed lines the page holds
    int64_t number = 1;              // the number the next header shows
    bool has_body = false;           // a body line is printed on the page
    bool form_feed_pending = false;  // the text asked for a new page before its next line
};

// Where the printing of the current source line stands.
struct LineState {
    std::size_t filled = 0;    // columns on the printed line that is open
    bool open = false;         // a printed line has its prefix and no line end yet
    bool end_written = false;  // the open line was written whole, its line end too
    bool printed = false;      // a piece is printed: the next one is a continuation
    bool form_feed = false;    // the line held a form feed
    bool breaks = false;       // the line holds the break text: a new page follows it
};

struct Listing {
    // The pages are only counted: no header or prefix is made for them.
    bool counting;
    std::string_view path;
    std::optional<int64_t> total_pages;  // /TOTAL: shown in every header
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
    if (listing.counting) return;
    const JobSettings& settings = listing.format.settings;
    const bool with_comment =
        start == PageStart::first_of_file && settings.comment_text.has_value();
    if (start != PageStart::break_text && headers_blank(settings)) {
        listing.writer.write(kBlankHeader);
        return;
    }
    const HeaderFields fields{
        listing.path, listing.format.timestamp,
        with_comment ? std::optional<std::string_view>(*settings.comment_text) : std::nullopt,
        listing.page.number, listing.total_pages};
    listing.writer.write(fitted_header(fields, listing.sheet.header_width()));
}

// Every page opens with its header. A page that a break text begins holds a line less: its
// count has always started a line on.
void begin_page(Listing& listing, PageStart start) {
    write_header(listing, start);
    PageState& page = listing.page;
    page.lines = kHeaderLines;
    page.capacity =
        listing.format.geometry.lines_per_page - (start == PageStart::break_text ? 1 : 0);
    page.has_body = false;
    page.form_feed_pending = false;
    ++page.number;
}

// The page ends and the next page of the file begins: its form feed ejects the page, or on
// a shared sheet, the next page goes to the sheet's next place.
void turn_page(Listing& listing, PageStart start) {
    listing.writer.turn_page(listing.sheet.next_page());
    begin_page(listing, start);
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

// The columns a piece of the current source line fills at most; the numbered prefix moves
// to the line's number (its width alone when the pages are only counted).
template <bool kCounting>
std::size_t line_width(Listing& listing) {
    if (listing.format.settings.no_line_numbers) return listing.blank_width;
    NumberedPrefix& prefix = listing.prefix;
    const int64_t line_number = listing.text.line_number();
    if (kCounting ? prefix.move_width_to(line_number) : prefix.move_to(line_number)) {
        const std::size_t width = kCounting ? prefix.width() : prefix.first().size();
        listing.numbered_width = text_width(listing.format, listing.sheet, width);
    }
    return listing.numbered_width;
}

// The prefix of the printed line that opens: a continuation's after the source line's first.
std::string_view line_prefix(Listing& listing, bool continuation) {
    if (listing.format.settings.no_line_numbers) {
        return continuation ? kBlankContinuationPrefix : kBlankPrefix;
    }
    return continuation ? listing.prefix.continuation() : listing.prefix.first();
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

// A source line that held the break text ends its page.
void break_after_line(Listing& listing) {
    listing.break_window.clear();
    if (listing.line.breaks) turn_page(listing, PageStart::break_text);
}

// Ends a printed line, then, after a source line's last piece, its break, then double
// spacing. Every printed line ends here: inline.
inline void end_printed_line(Listing& listing, bool source_line_ends) {
    PageState& page = listing.page;
    LineState& line = listing.line;
    if (!line.end_written) listing.writer.write(kLineEnd);
    line.open = false;
    line.end_written = false;
    line.filled = 0;
    if (source_line_ends) break_after_line(listing);
    if (listing.format.settings.double_space && page.lines < page.capacity) {
        listing.writer.write(kLineEnd);
        ++page.lines;
    }
}

// A printed line opens behind its prefix, on a new page first when the page is full or the
// text asked for one. A printed line of one plain piece goes at once, its line end too.
// Counting pages writes nothing.
template <bool kCounting>
void open_printed_line(Listing& listing, std::string_view text, bool whole) {
    PageState& page = listing.page;
    LineState& line = listing.line;
    if (page.form_feed_pending || page.lines >= page.capacity) {
        turn_page(listing, PageStart::page_full);
    }
    ++page.lines;
    page.has_body = true;
    const bool continuation = line.printed;
    line.open = true;
    line.printed = true;
    line.end_written = whole;
    if (kCounting) return;
    const std::string_view prefix = line_prefix(listing, continuation);
    if (whole) {
        listing.writer.write_line(prefix, text);
    } else {
        listing.writer.write(prefix);
    }
}

// A source line that prints as it was read, cut into printed lines as its pieces would be.
template <bool kCounting>
void print_whole_line(Listing& listing, std::string_view whole) {
    const std::optional<std::string>& break_text = listing.format.settings.break_text;
    listing.line.breaks = break_text && whole.find(*break_text) != std::string_view::npos;
    const std::size_t width = line_width<kCounting>(listing);
    do {
        const std::string_view piece = whole.substr(0, width);
        whole.remove_prefix(piece.size());
        open_printed_line<kCounting>(listing, piece, true);
        end_printed_line(listing, whole.empty());
    } while (!whole.empty());
    listing.line = {};
}

// How a file becomes pages: each piece of printed text goes on the printed line under way;
// a printed line opens behind its prefix, on a new page first when the page is full or the
// text asked for one; what ended the piece ends the printed line, the source line or the
// page. Most source lines print as they were read, and go whole.
template <bool kCounting>
// NOLINTNEXTLINE(readability-function-size): the page loop reads best whole, top to bottom
void print_pages(Listing& listing) {
    SourceText& text = listing.text;
    PageState& page = listing.page;
    LineState& line = listing.line;
    const JobSettings& settings = listing.format.settings;
    const bool plain_lines = text.takes_plain_lines();
    for (;;) {
        if (const std::optional<std::string_view> whole =
                plain_lines ? text.take_plain_line() : std::nullopt) {
            print_whole_line<kCounting>(listing, *whole);
            continue;
        }
        if (!text.ready()) break;
        const std::size_t width = line_width<kCounting>(listing);
        const TextPiece piece = text.take(width - std::min(line.filled, width), line.filled == 0);
        // A source line that ends having printed nothing and held no form feed prints empty.
        const bool prints = !piece.text.empty() ||
                            (piece.end == TextEnd::line_end && !line.printed && !line.form_feed);
        if (prints && !line.open) {
            open_printed_line<kCounting>(listing, piece.text,
                                         piece.end != TextEnd::more && !settings.emphasis);
        }
        if (!piece.text.empty()) {
            if (!line.end_written) {
                if (settings.emphasis) listing.writer.emphasise(piece.emphasis);
                listing.writer.write(piece.text);
            }
            // Most listings have no break text, and this runs for every piece.
            if (settings.break_text && !line.breaks) {
                search_for_break(listing, piece.text, *settings.break_text);
            }
            line.filled += piece.columns;
        }
        switch (piece.end) {
            case TextEnd::more:
                break;
            case TextEnd::cut:
                end_printed_line(listing, false);
                break;
            case TextEnd::form_feed:
                // The printed line ends here; the next one begins a new page, unless this page
                // has no body line yet: form feeds in a row make one break.
                line.form_feed = true;
                if (line.open) end_printed_line(listing, false);
                if (page.has_body) page.form_feed_pending = true;
                break;
            case TextEnd::line_end:
                if (line.open) {
                    end_printed_line(listing, true);
                } else {
                    break_after_line(listing);  // its last piece ended at a form feed
                }
                line = {};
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

// A listing's pages counted, and nothing written: the text takes the form the job's pages
// give it.
class NoPages final : public PageWriter {
  public:
    explicit NoPages(const PageWriter& pages) : pages_(pages) {}

    [[nodiscard]] platform::Outcome begin_job() override { return platform::Done{}; }
    [[nodiscard]] platform::Outcome end_job() override { return platform::Done{}; }
    FileText begin_file(std::string_view /*name*/, TextEncoding encoding,
                        ListingKind /*kind*/) override {
        return text_form(encoding);
    }
    [[nodiscard]] FileText text_form(TextEncoding encoding) const override {
        return pages_.text_form(encoding);
    }
    void write(std::string_view /*text*/) override {}
    void write_line(std::string_view /*prefix*/, std::string_view /*text*/) override {}
    void emphasise(const Emphasis& /*emphasis*/) override {}
    void turn_page(PageTurn /*turn*/) override {}
    void end_file(PageTurn /*turn*/) override {}

  private:
    const PageWriter& pages_;
};

// How the pages of a file went, and how many it filled.
struct FileListing {
    ListingOutcome outcome;
    int64_t pages;
};

// The listing of one file on the writer's pages, its texts converted as they print.
FileListing list_file(const SourceFile& source, const ListingFormat& format, PageWriter& writer,
                      bool counting) {
    const TextEncoding encoding = file_encoding(format.settings.text_encoding, source.stream);
    FileText text = writer.begin_file(source.path, encoding, source.kind);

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
    const SheetLayout sheet(settings.pages_per_sheet, format.geometry);
    Listing listing{counting,    path,   source.total_pages,
                    file_format, writer, source_text,
                    sheet,       {},     {},
                    {},          1,      text_width(file_format, sheet, kBlankPrefix.size()),
                    {}};
    listing.page.number = settings.first_page;
    begin_page(listing, PageStart::first_of_file);
    if (counting) {
        print_pages<true>(listing);
    } else {
        print_pages<false>(listing);
    }
    // The file's last page ends, and with it its sheet: the next file begins on a new one.
    writer.end_file(listing.sheet.end_of_file());
    return {{source.stream.failure(), source_text.highlighting_cut()},
            listing.page.number - settings.first_page};
}

}  // namespace

ListingOutcome print_listing(const SourceFile& source, const ListingFormat& format,
                             PageWriter& writer, runtime::TextStream& standard_output) {
    standard_output.write(runtime::format(
        kProgressFormat, {standard_output.is_terminal() ? runtime::visible_controls(source.path)
                                                        : std::string(source.path)}));
    return list_file(source, format, writer, false).outcome;
}

int64_t count_listing_pages(const SourceFile& source, const ListingFormat& format,
                            const PageWriter& writer) {
    NoPages pages(writer);
    const ListingFormat plain{format.settings, format.geometry, format.timestamp, nullptr};
    return list_file(source, plain, pages, true).pages;
}

}  // namespace jetlist::printer
