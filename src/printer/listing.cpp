#include "printer/listing.h"

#include <cstdint>
#include <string>

#include "printer/sheet_layout.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// Where the listing of one file stands.
struct ListingState {
    int32_t page_line_count = 1;        // lines used on the current page
    int64_t line_number = 1;            // the number the next prefix shows
    int64_t page_number = 1;            // the number the next header shows
    bool continuation_pending = false;  // the next piece continues a cut line
};

// The last numbered prefix written. Prefixes of consecutive lines differ only in their
// digits, so the next one is counted up in place and formatted anew only when it needs
// another column: the listing writes one for every printed line.
struct NumberedPrefix {
    int64_t line_number = -1;
    bool continuation = false;
    std::string text;
};

struct Listing {
    std::string_view path;
    const ListingFormat& format;
    runtime::TextStream& printer;
    ListingState state;
    NumberedPrefix prefix;
    SheetLayout sheet;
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
    const int64_t page_number = listing.state.page_number;
    const bool with_comment =
        start == PageStart::first_of_file && settings.comment_text.has_value();
    if (start != PageStart::break_text && headers_blank(settings)) {
        listing.printer.write(kBlankHeader);
    } else if (listing.sheet.two_up()) {
        const HeaderFields fields{
            listing.path, timestamp,
            with_comment ? std::optional<std::string_view>(*settings.comment_text) : std::nullopt,
            page_number};
        listing.printer.write(half_header(fields, listing.sheet.header_width()));
    } else if (with_comment) {
        listing.printer.write(runtime::format(
            kCommentHeaderFormat, {listing.path, timestamp, *settings.comment_text, page_number}));
    } else {
        listing.printer.write(
            runtime::format(kPlainHeaderFormat, {listing.path, timestamp, page_number}));
    }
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
    listing.printer.write(listing.sheet.next_page());
}

// A file's last page ends here, and so does its sheet: the next file begins on a new one.
void end_file(Listing& listing) {
    listing.printer.write(listing.sheet.end_of_file());
}

// Adds one to the number in a prefix; false when it would reach into the blank that always
// stands in front of the digits (the prefix then needs formatting anew).
bool count_up(std::string& text) {
    std::size_t i = text.find_last_of("0123456789");
    if (i == std::string::npos) return false;
    for (;; --i) {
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

void write_prefix(Listing& listing) {
    const bool continuation = listing.state.continuation_pending;
    listing.state.continuation_pending = false;
    if (listing.format.settings.no_line_numbers) {
        listing.printer.write(continuation ? kBlankContinuationPrefix : kBlankPrefix);
        return;
    }
    NumberedPrefix& prefix = listing.prefix;
    const int64_t number = listing.state.line_number;
    const bool reusable = prefix.continuation == continuation &&
                          (prefix.line_number == number ||
                           (prefix.line_number + 1 == number && count_up(prefix.text)));
    if (!reusable) {
        runtime::format_into(prefix.text,
                             continuation ? kNumberedContinuationFormat : kNumberedPrefixFormat,
                             {number});
    }
    prefix.line_number = number;
    prefix.continuation = continuation;
    listing.printer.write(prefix.text);
}

// One piece of a source line: at most chars_per_line characters, up to and including its
// line end.
void print_chunk(Listing& listing, const std::string& chunk) {
    const JobSettings& settings = listing.format.settings;
    const PageGeometry& geometry = listing.format.geometry;
    ListingState& state = listing.state;
    if (++state.page_line_count >= geometry.lines_per_page) {
        end_page(listing);
        begin_page(listing, PageStart::page_full);
    }
    write_prefix(listing);
    listing.printer.write(chunk);
    if (chunk.back() != '\n') {
        // A cut piece, or the last line of a file that has no line end: either way the
        // printed line is ended here so that it counts on its page.
        listing.printer.write('\n');
        if (chunk.size() == static_cast<std::size_t>(geometry.chars_per_line)) {
            --state.line_number;
            state.continuation_pending = true;
        }
    }
    if (settings.break_text.has_value() && chunk.find(*settings.break_text) != std::string::npos) {
        end_page(listing);
        begin_page(listing, PageStart::break_text);
    }
    if (settings.double_space && state.page_line_count < geometry.lines_per_page - 1) {
        listing.printer.write('\n');
        ++state.page_line_count;
    }
}

}  // namespace

bool print_listing(const SourceFile& source, const ListingFormat& format,
                   runtime::TextStream& printer, runtime::TextStream& standard_output) {
    standard_output.write(runtime::format(kProgressFormat, {source.path}));
    const JobSettings& settings = format.settings;
    const SheetLayout sheet(settings.two_up, format.geometry.chars_per_line);
    Listing listing{source.path, format, printer, {}, {}, sheet};
    listing.state.page_number = settings.first_page;
    begin_page(listing, PageStart::first_of_file);

    const std::size_t limit = static_cast<std::size_t>(format.geometry.chars_per_line) + 1;
    std::string chunk;
    while (source.stream.read_line(chunk, limit)) {
        const int64_t line_number = listing.state.line_number;
        if (line_number >= settings.first_line && line_number <= settings.last_line) {
            print_chunk(listing, chunk);
        }
        ++listing.state.line_number;
        if (source.stream.at_end_of_file()) break;
    }
    end_file(listing);
    return !source.stream.failed();
}

}  // namespace jetlist::printer
