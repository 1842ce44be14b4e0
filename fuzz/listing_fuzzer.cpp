// The listing of arbitrary bytes (form feeds included) under arbitrary listing settings: it
// always ends with a form feed, every form feed it writes begins a page with its header or
// ends the listing, and no page holds more lines than a page has. On two-up sheets a page also
// ends where the move to the right half begins the next one, and a sheet holds at most two
// pages. Unless the text's controls go as they are, every ESC begins an escape of the listing's
// own.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "listing/listing.h"
#include "listing/sheet_layout.h"
#include "pcl/pcl_writer.h"
#include "support/memory_listing.h"

namespace {

using jetlist::JobSettings;
using jetlist::fuzz::require;
namespace printer = jetlist::printer;

constexpr std::string_view kPath = "f.txt";
constexpr std::size_t kTextLimit = jetlist::kTextLimit;
constexpr std::string_view kLatin1Selection = "\x1b(0N";
constexpr std::string_view kUnicodeSelection = "\x1b(18N\x1b&t83P";

// The settings of a listing and the geometry it is cut to.
struct Layout {
    JobSettings settings;
    printer::PageGeometry geometry;
};

// A text of the fuzzer's choice, or none.
std::optional<std::string> text_from(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) return std::nullopt;
    return in.ConsumeRandomLengthString(kTextLimit);
}

Layout layout_from(FuzzedDataProvider& in) {
    Layout layout;
    layout.geometry.chars_per_line = in.ConsumeIntegralInRange<int32_t>(1, 300);
    layout.geometry.lines_per_page = in.ConsumeIntegralInRange<int32_t>(3, 200);
    layout.geometry.printable_columns = layout.geometry.chars_per_line + printer::kPrefixColumns +
                                        in.ConsumeIntegralInRange<int32_t>(0, 100);
    JobSettings& s = layout.settings;
    s.first_line = in.ConsumeIntegralInRange<int32_t>(0, 40);
    s.last_line = in.ConsumeBool()
                      ? std::optional<int32_t>(in.ConsumeIntegralInRange<int32_t>(1, 200))
                      : std::nullopt;
    s.first_page = in.ConsumeIntegralInRange<int32_t>(0, INT32_MAX);
    s.no_line_numbers = in.ConsumeBool();
    s.print_quality =
        in.ConsumeBool() ? jetlist::PrintQuality::letter : jetlist::PrintQuality::draft;
    s.italic = in.ConsumeBool();
    s.double_space = in.ConsumeBool();
    s.two_up = in.ConsumeBool();
    s.tab_distance = in.ConsumeIntegralInRange<int32_t>(0, jetlist::kWidestTabDistance);
    s.text_encoding =
        in.PickValueInArray({jetlist::TextEncoding::automatic, jetlist::TextEncoding::eight_bit,
                             jetlist::TextEncoding::utf8, jetlist::TextEncoding::unicode});
    s.manual_duplex = in.ConsumeBool();
    s.send_controls = in.ConsumeBool();
    // A header shows the comment's line ends, form feeds and escapes in caret form.
    s.comment_text = text_from(in);
    s.break_text = text_from(in);
    return layout;
}

std::string listing_of(const Layout& layout, const std::string& source_bytes) {
    const jetlist::testing::ListedBytes listed =
        jetlist::testing::list_in_memory({layout.settings, layout.geometry, kPath}, source_bytes);
    require(listed.read, "the listing of readable bytes succeeds");
    require(listed.streams_closed, "the printer stream closes");
    return listed.printer;
}

// A page header: the plain one, shortened on a two-up sheet to stay in its half, or blank
// where blank headers are allowed.
bool begins_with_header(const Layout& layout, std::string_view page) {
    if (jetlist::headers_blank(layout.settings) && page.starts_with("\r\n\r\n")) return true;
    const std::string_view line = page.substr(0, page.find("\r\n"));
    const std::size_t label = line.find("File: ");
    return label != std::string_view::npos && label <= 8 &&
           line.find("  Page:") != std::string_view::npos;
}

// Where the next page begins, and how: a form feed, or the move to a two-up right half.
struct PageEnd {
    std::size_t at;
    std::size_t length;
    bool new_sheet;
};

PageEnd next_page_end(std::string_view printed, std::size_t from, std::string_view to_right) {
    const std::size_t form_feed = printed.find(printer::kFormFeed, from);
    const std::size_t right =
        to_right.empty() ? std::string_view::npos : printed.find(to_right, from);
    if (right < form_feed) return {right, to_right.size(), false};
    return {form_feed, 1, true};
}

// Each page: the text between two of the listing's form feeds, or a form feed and the move
// to a right half.
void check_pages(const Layout& layout, std::string_view printed) {
    require(!printed.empty() && printed.back() == printer::kFormFeed,
            "the listing ends with a form feed");
    // What a two-up listing writes between the halves of a sheet.
    const std::string to_right =
        layout.settings.two_up
            ? printer::page_turn_sequence(printer::PageTurn::to_right_half, layout.geometry)
            : std::string();
    std::size_t page_start = 0;
    bool right_half = false;
    while (true) {
        const PageEnd end = next_page_end(printed, page_start, to_right);
        const std::string_view page = printed.substr(page_start, end.at - page_start);
        require(static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')) <=
                    static_cast<std::size_t>(layout.geometry.lines_per_page),
                "a page holds at most lines_per_page lines");
        require(end.new_sheet || !right_half, "a sheet holds at most two pages");
        right_half = !end.new_sheet;
        if (end.at + 1 == printed.size()) break;
        page_start = end.at + end.length;
        std::string_view next = printed.substr(page_start);
        // Manual duplex: the pages of a UTF-8 file select its set again.
        for (const std::string_view escape : {kLatin1Selection, kUnicodeSelection}) {
            if (next.starts_with(escape)) next.remove_prefix(escape.size());
        }
        require(begins_with_header(layout, next), "a new page begins with a page header");
    }
}

// Every ESC of the listing begins one of the escapes that the listing writes itself.
void check_escapes(const Layout& layout, std::string_view printed) {
    const std::string to_right =
        printer::page_turn_sequence(printer::PageTurn::to_right_half, layout.geometry);
    const std::string end_of_sheet =
        printer::page_turn_sequence(printer::PageTurn::sheet_after_right_half, layout.geometry);
    const std::string_view own[] = {to_right, end_of_sheet, kLatin1Selection, kUnicodeSelection,
                                    printer::kEightBitTextParsingEscape};
    for (std::size_t at = printed.find('\x1b'); at != std::string_view::npos;
         at = printed.find('\x1b', at)) {
        const std::string_view rest = printed.substr(at);
        const auto known = std::find_if(std::begin(own), std::end(own),
                                        [rest](std::string_view e) { return rest.starts_with(e); });
        require(known != std::end(own), "every ESC begins an escape of the listing");
        at += known->size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Layout layout = layout_from(in);
    std::string source = in.ConsumeRemainingBytesAsString();
    // A form feed in the text begins a page like any other; but a text that goes as it is
    // holds no escape that could pass for the move to a right half.
    if (layout.settings.send_controls && layout.settings.two_up) std::erase(source, '\x1b');
    const std::string printed = listing_of(layout, source);
    check_pages(layout, printed);
    if (!layout.settings.send_controls) check_escapes(layout, printed);
    return 0;
}
