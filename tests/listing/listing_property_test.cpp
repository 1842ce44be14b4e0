// Generated files listed and read back: taking away what the listing adds (page headers, form
// feeds, line prefixes and the line ends of cut lines) gives the file again, with a line end
// after an unterminated last line, and its control bytes in caret form unless they go as they
// are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "listing/listing.h"
#include "listing/sheet_layout.h"
#include "runtime/visible.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"

namespace jetlist::printer {
namespace {

constexpr std::string_view kPath = "gen.txt";
constexpr std::size_t kPrefixTail = 6;  // the columns after the number field of a prefix

std::string listed(const JobSettings& settings, PageGeometry geometry,
                   const std::string& source_bytes) {
    const testing::ListedBytes listed =
        testing::list_in_memory({settings, geometry, kPath}, source_bytes);
    EXPECT_TRUE(listed.read);
    EXPECT_TRUE(listed.streams_closed);
    return listed.printer;
}

// A file of lines of random bytes (no LF, CR, form feed or Ctrl-Z inside a line, no ESC "[",
// which may begin a terminal sequence), some of them empty, some right at the line width, some
// several widths long.
std::string generated_file(std::mt19937& random, int width, bool many_lines) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 9);
    const int lines =
        many_lines ? 10000 + static_cast<int>(random() % 50) : static_cast<int>(random() % 150);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        int length = 0;
        switch (kind(random)) {
            case 0:
                length = 0;
                break;
            case 1:
                length = width - 1;
                break;
            case 2:
                length = width;
                break;
            case 3:
                length = width + 1;
                break;
            case 4:
                length = static_cast<int>(random() % (3 * width + 5));
                break;
            default:
                length = static_cast<int>(random() % 60);
                break;
        }
        while (length-- > 0) {
            int c = byte(random);
            while (c == '\n' || c == '\r' || c == '\f' || c == runtime::kEndMarker ||
                   (c == '[' && !text.empty() && text.back() == '\x1b'))
                c = byte(random);
            text += static_cast<char>(c);
        }
        const bool last = i + 1 == lines;
        if (!last || random() % 2 == 0) text += '\n';
    }
    return text;
}

struct Recovered {
    std::string text;
    std::string fault;  // empty when the listing had the expected shape throughout
};

// The file as its listing shows it: each control byte but TAB and LF in caret form.
std::string shown(std::string_view file) {
    std::string out;
    for (const char c : file) {
        if (c == '\t' || c == '\n' || !runtime::is_control(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            runtime::append_caret_form(static_cast<unsigned char>(c), out);
        }
    }
    return out;
}

// The columns of a full piece of a line: the line width, less what a number wider than four
// digits takes from the room of the page.
std::size_t piece_width(int64_t number, const PageGeometry& geometry) {
    const auto digits = static_cast<int>(std::to_string(number).size());
    const int prefix = std::max(4, digits + 1) + static_cast<int>(kPrefixTail);
    return static_cast<std::size_t>(
        std::min(geometry.chars_per_line, geometry.printable_columns - prefix));
}

// Whether a piece (with its line end) was cut: it fills the width, or it stops a column short
// where a caret form begins the next piece, which the cut keeps whole; a piece one column wide
// holds a whole caret form all the same.
bool cut_piece(std::string_view piece, std::string_view next, std::size_t width) {
    const std::size_t columns = piece.size() - 1;
    if (columns == width) return true;
    if (columns + 1 == width) return next.starts_with(runtime::kCaret);
    return width == 1 && columns == 2 && piece.starts_with(runtime::kCaret);
}

// Reads the listing page by page: a header, at most lines_per_page - 2 body lines, then a form
// feed that either begins the next page or ends the listing. A body line is its prefix, its
// text and one line end.
Recovered recover(std::string_view printed, const PageGeometry& geometry) {
    const int lines_per_page = geometry.lines_per_page;
    Recovered r;
    std::string lf_only;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i] == '\r') {
            if (i + 1 == printed.size() || printed[i + 1] != '\n') {
                r.fault = "a CR without LF";
                return r;
            }
            continue;
        }
        lf_only += printed[i];
    }
    std::string_view rest = lf_only;
    auto take = [&rest](std::string_view expected) {
        if (!rest.starts_with(expected)) return false;
        rest.remove_prefix(expected.size());
        return true;
    };

    int page = 1;
    int body_lines = 0;
    int64_t line_number = 0;
    std::string piece;  // the text of the last body line, not yet added
    if (!take(testing::header(kPath, page))) r.fault = "no header on the first page";
    while (r.fault.empty() && rest != "\f") {
        if (body_lines == lines_per_page - 2) {
            if (!take("\f" + testing::header(kPath, ++page)))
                r.fault = "no form feed and header on a full page";
            body_lines = 0;
            continue;
        }
        const std::size_t blanks = std::min(rest.find_first_not_of(' '), rest.size());
        const std::size_t digits_end =
            std::min(rest.find_first_not_of("0123456789", blanks), rest.size());
        const std::size_t digits = digits_end - blanks;
        const std::size_t line_end = rest.find('\n');
        if (blanks == 0 || digits == 0 || digits_end != std::max<std::size_t>(4, digits + 1) ||
            line_end == std::string_view::npos || line_end < digits_end + kPrefixTail) {
            r.fault = "a body line without a line number prefix";
            break;
        }
        const std::string_view tail = rest.substr(digits_end, kPrefixTail);
        const bool continuation = tail == "+     ";
        const int64_t number = std::stoll(std::string(rest.substr(blanks, digits)));
        if (!continuation && tail != "      ") {
            r.fault = "a prefix neither first nor continuation";
        } else if (continuation && (number != line_number ||
                                    !cut_piece(piece, rest.substr(digits_end + kPrefixTail),
                                               piece_width(number, geometry)))) {
            r.fault = "a continuation that follows no cut piece of its line";
        } else if (!continuation && number != line_number + 1) {
            r.fault = "line numbers out of step";
        }
        // The line end of a cut piece was added by the listing: a continuation follows.
        if (continuation) piece.pop_back();
        r.text += piece;
        piece = std::string(
            rest.substr(digits_end + kPrefixTail, line_end + 1 - digits_end - kPrefixTail));
        line_number = number;
        rest.remove_prefix(line_end + 1);
        ++body_lines;
    }
    r.text += piece;
    return r;
}

TEST(ListingProperty, TakingAwayWhatTheListingAddsGivesTheFileBack) {
    constexpr int kWidths[] = {1, 2, 9, 40, 115, 139, 300};
    constexpr int kPageLengths[] = {3, 4, 11, 59};
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        const int width = kWidths[round % std::size(kWidths)];
        const int lines_per_page = kPageLengths[(round / 3) % std::size(kPageLengths)];
        const std::string file = generated_file(random, width, round % 60 == 17);
        JobSettings settings;
        settings.last_line.reset();
        settings.tab_distance = 0;  // TABs go as they are
        settings.text_encoding = TextEncoding::eight_bit;
        settings.send_controls = round % 7 % 2 == 1;
        // Room for the header; a wide line has just the room of a four-digit line's prefix,
        // so a five-digit number takes a column from its pieces.
        const PageGeometry geometry{width, lines_per_page,
                                    std::max(width + kPrefixColumns + 1, 64)};

        const Recovered recovered = recover(listed(settings, geometry, file), geometry);
        std::string expected = settings.send_controls ? file : shown(file);
        if (!expected.empty() && expected.back() != '\n') expected += '\n';
        SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(width) +
                     ", lines per page " + std::to_string(lines_per_page));
        EXPECT_EQ(recovered.fault, "");
        EXPECT_TRUE(recovered.text == expected) << "the text read back differs from the file";
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace jetlist::printer
