#include "printer/listing.h"

#include <cstdint>
#include <string>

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
    const JobSettings& settings;
    std::string_view timestamp;
    runtime::TextStream& printer;
    ListingState state;
    NumberedPrefix prefix;
};

bool headers_blank(const JobSettings& s) {
    return s.letter_quality || s.italic;
}

void write_first_header(Listing& l) {
    const JobSettings& s = l.settings;
    if (headers_blank(s)) {
        runtime::write_text(l.printer, kBlankHeader);
    } else if (s.comment_on) {
        runtime::write_text(
            l.printer, runtime::format(kCommentHeaderFormat,
                                       {l.path, l.timestamp, s.comment_text, l.state.page_number}));
    } else {
        runtime::write_text(l.printer, runtime::format(kPlainHeaderFormat,
                                                       {l.path, l.timestamp, l.state.page_number}));
    }
    ++l.state.page_number;
}

// A new page: form feed and header. A page begun by the break text always shows the plain
// header; one begun by the line count shows the blank one in letter-quality and italic modes.
void begin_page(Listing& l, bool plain_header) {
    runtime::write_char(l.printer, kFormFeed);
    if (!plain_header && headers_blank(l.settings)) {
        runtime::write_text(l.printer, kBlankHeader);
    } else {
        runtime::write_text(l.printer, runtime::format(kPlainHeaderFormat,
                                                       {l.path, l.timestamp, l.state.page_number}));
    }
    l.state.page_line_count = 2;
    ++l.state.page_number;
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

void write_prefix(Listing& l) {
    const bool continuation = l.state.continuation_pending;
    l.state.continuation_pending = false;
    if (l.settings.no_line_numbers) {
        runtime::write_text(l.printer, continuation ? kBlankContinuationPrefix : kBlankPrefix);
        return;
    }
    NumberedPrefix& prefix = l.prefix;
    const int64_t number = l.state.line_number;
    const bool reusable =
        prefix.continuation == continuation &&
        (prefix.line_number == number ||
         (prefix.line_number + 1 == number && count_up(prefix.text)));
    if (!reusable) {
        runtime::format_into(prefix.text,
                             continuation ? kNumberedContinuationFormat : kNumberedPrefixFormat,
                             {number});
    }
    prefix.line_number = number;
    prefix.continuation = continuation;
    runtime::write_text(l.printer, prefix.text);
}

// One piece of a source line: at most chars_per_line characters, up to and including its
// line end.
void print_chunk(Listing& l, const std::string& chunk) {
    const JobSettings& s = l.settings;
    ListingState& st = l.state;
    if (++st.page_line_count >= s.lines_per_page) begin_page(l, false);
    write_prefix(l);
    runtime::write_text(l.printer, chunk);
    if (chunk.back() != '\n') {
        // A cut piece, or the last line of a file that has no line end: either way the
        // printed line is ended here so that it counts on its page.
        runtime::write_char(l.printer, '\n');
        if (chunk.size() == static_cast<std::size_t>(s.chars_per_line)) {
            --st.line_number;
            st.continuation_pending = true;
        }
    }
    if (s.break_on_text && chunk.find(s.break_text) != std::string::npos) begin_page(l, true);
    if (s.double_space && st.page_line_count < s.lines_per_page - 1) {
        runtime::write_char(l.printer, '\n');
        ++st.page_line_count;
    }
}

}  // namespace

ListingOutcome print_listing(std::string_view path, const JobSettings& settings,
                             std::string_view timestamp, runtime::TextStream& source,
                             runtime::TextStream& printer, runtime::TextStream& standard_output) {
    runtime::set_full_buffering(source);
    runtime::write_text(standard_output, runtime::format(kProgressFormat, {path}));

    Listing l{path, settings, timestamp, printer, {}, {}};
    l.state.page_number = settings.first_page;
    write_first_header(l);

    const std::size_t limit = static_cast<std::size_t>(settings.chars_per_line) + 1;
    std::string chunk;
    while (runtime::read_line(source, chunk, limit)) {
        const int64_t n = l.state.line_number;
        if (n >= settings.first_line && n <= settings.last_line) print_chunk(l, chunk);
        ++l.state.line_number;
        if (runtime::at_end_of_file(source)) break;
    }
    runtime::write_char(printer, kFormFeed);
    const bool read_failed = source.in_error;
    runtime::close_stream(source);
    return read_failed ? ListingOutcome::read_error : ListingOutcome::listed;
}

}  // namespace jetlist::printer
