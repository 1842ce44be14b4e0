// The listing of arbitrary bytes (form feeds and terminal sequences included) under arbitrary
// listing settings, in PCL or as a PDF, with or without emphasis; the input's first byte
// chooses the page language, emphasis and the language of the text's words.
//
// In PCL the listing always ends with a form feed, every form feed it writes begins a page
// with its header or ends the listing, and no page holds more lines than a page has. On a
// shared sheet a page also ends where the move to the sheet's next page begins the next one,
// and the moves fill the sheet's places in turn. Unless the text's controls go as they are, every
// ESC begins an escape of the listing's own, and with emphasis every line ends in the set-up's
// face.
//
// A PDF (each of the two with manual duplex) is whole: its header and end, a cross-reference
// table whose every entry points at its object, and as many pages as its page tree counts.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "listing/listing.h"
#include "listing/sheet_layout.h"
#include "pcl/pcl_writer.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"
#include "syntax/syntax_highlighter.h"

namespace {

using jetlist::JobSettings;
using jetlist::fuzz::require;
namespace printer = jetlist::printer;

constexpr std::string_view kPath = "f.txt";
constexpr std::size_t kTextLimit = jetlist::kTextLimit;
constexpr std::string_view kLatin1Selection = "\x1b(0N";
constexpr std::string_view kUnicodeSelection = "\x1b(18N\x1b&t83P";
// The parts of a PDF the checks look for, as the document writes them.
constexpr std::string_view kStartCrossReference = "startxref\n";
constexpr std::string_view kCrossReference = "xref\n0 ";
constexpr std::size_t kEntrySize = 20;
constexpr std::string_view kPageTree = "<< /Type /Pages /Count ";
constexpr std::string_view kPageObject = "<< /Type /Page /Parent ";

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
    s.pages_per_sheet = in.PickValueInArray(
        {jetlist::PagesPerSheet::one, jetlist::PagesPerSheet::two, jetlist::PagesPerSheet::four});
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

// The languages the first byte may name for every file, or none: the file's own, by its name
// (none for kPath) or its first line.
constexpr std::array<std::string_view, 5> kLanguageNames = {"", "c", "python", "sh", "diff"};

// What the input's first byte chooses.
struct Mode {
    bool pdf;
    bool emphasis;
    std::optional<std::string> language;
};

Mode mode_from(uint8_t byte) {
    const std::string_view name = kLanguageNames[(byte >> 2U) % kLanguageNames.size()];
    return {(byte & 1U) != 0, (byte & 2U) != 0,
            name.empty() ? std::nullopt : std::optional<std::string>(name)};
}

// The languages of the emphasis module when it is beside the fuzzer; loaded once, as a run
// loads them once for all its files.
printer::SyntaxLanguages* syntax_languages() {
    static const std::unique_ptr<printer::SyntaxLanguages> languages = [] {
        printer::SyntaxLanguages::Loaded loaded = printer::SyntaxLanguages::load();
        return loaded ? std::move(*loaded) : std::unique_ptr<printer::SyntaxLanguages>();
    }();
    return languages.get();
}

jetlist::testing::ListedBytes listing_of(const Layout& layout, const std::string& source_bytes,
                                         printer::SyntaxLanguages* languages) {
    jetlist::testing::ListedBytes listed = jetlist::testing::list_in_memory(
        {layout.settings, layout.geometry, kPath, false, languages}, source_bytes);
    require(listed.read, "the listing of readable bytes succeeds");
    require(listed.streams_closed, "the printer stream closes");
    return listed;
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

// What the listing writes between the pages of one sheet, in the order the pages fill it,
// and at the sheet's end after a page with margins of its own, its form feed left out.
struct SheetMoves {
    std::vector<std::string> to_next_page;
    std::string end_of_sheet;
};

SheetMoves sheet_moves(const Layout& layout) {
    printer::SheetLayout sheet(layout.settings.pages_per_sheet, layout.geometry);
    SheetMoves moves;
    while (true) {
        const printer::PageTurn turn = sheet.next_page();
        std::string bytes = printer::page_turn_sequence(turn);
        if (turn.new_sheet) {
            bytes.pop_back();
            moves.end_of_sheet = bytes;
            return moves;
        }
        moves.to_next_page.push_back(bytes);
    }
}

// Where the next page begins, and how: a form feed, or a move to the sheet's next page.
struct PageEnd {
    std::size_t at;
    std::size_t length;
    bool new_sheet;
};

PageEnd next_page_end(std::string_view printed, std::size_t from, const SheetMoves& moves) {
    PageEnd end{printed.find(printer::kFormFeed, from), 1, true};
    for (const std::string& move : moves.to_next_page) {
        const std::size_t at = printed.find(move, from);
        if (at < end.at) end = {at, move.size(), false};
    }
    return end;
}

// Each page: the text between two of the listing's form feeds, or between a form feed and a
// move to the sheet's next page; the moves come in the order of the sheet's places. The
// pages found.
std::size_t check_pages(const Layout& layout, std::string_view printed) {
    require(!printed.empty() && printed.back() == printer::kFormFeed,
            "the listing ends with a form feed");
    const SheetMoves moves = sheet_moves(layout);
    std::size_t page_start = 0;
    std::size_t place = 0;
    for (std::size_t pages = 1;; ++pages) {
        const PageEnd end = next_page_end(printed, page_start, moves);
        const std::string_view page = printed.substr(page_start, end.at - page_start);
        require(static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')) <=
                    static_cast<std::size_t>(layout.geometry.lines_per_page),
                "a page holds at most lines_per_page lines");
        if (end.new_sheet) {
            place = 0;
        } else {
            require(place < moves.to_next_page.size() &&
                        printed.substr(end.at).starts_with(moves.to_next_page[place]),
                    "the pages fill a sheet's places in turn");
            ++place;
        }
        if (end.at + 1 == printed.size()) return pages;
        page_start = end.at + end.length;
        std::string_view next = printed.substr(page_start);
        // Manual duplex: the pages of a UTF-8 file select its set again.
        for (const std::string_view escape : {kLatin1Selection, kUnicodeSelection}) {
            if (next.starts_with(escape)) next.remove_prefix(escape.size());
        }
        require(begins_with_header(layout, next), "a new page begins with a page header");
    }
}

// The escapes that frame an emphasised stretch, each with the face it turns on or off. Made on
// first use: the tests' strings they view are themselves made when the program starts.
const std::array<std::string_view, 6>& face_escapes() {
    static const std::array<std::string_view, 6> escapes = {
        jetlist::testing::kBold,    jetlist::testing::kMedium,    jetlist::testing::kItalic,
        jetlist::testing::kUpright, jetlist::testing::kUnderline, jetlist::testing::kNoUnderline};
    return escapes;
}

// Every ESC of the listing begins one of the escapes that the listing writes itself; the
// face escapes only with emphasis.
void check_escapes(const Layout& layout, std::string_view printed) {
    const SheetMoves moves = sheet_moves(layout);
    std::vector<std::string_view> own(moves.to_next_page.begin(), moves.to_next_page.end());
    if (!moves.end_of_sheet.empty()) own.push_back(moves.end_of_sheet);
    own.insert(own.end(),
               {kLatin1Selection, kUnicodeSelection, printer::kEightBitTextParsingEscape});
    if (layout.settings.emphasis) {
        own.insert(own.end(), face_escapes().begin(), face_escapes().end());
    }
    for (std::size_t at = printed.find('\x1b'); at != std::string_view::npos;
         at = printed.find('\x1b', at)) {
        const std::string_view rest = printed.substr(at);
        const auto known = std::find_if(own.begin(), own.end(),
                                        [rest](std::string_view e) { return rest.starts_with(e); });
        require(known != own.end(), "every ESC begins an escape of the listing");
        at += known->size();
    }
}

// With emphasis every printed line ends in the set-up's face: the next line, page, half or
// pass begins plain.
void check_faces(const Layout& layout, std::string_view printed) {
    // Bold, italic and underline, as the face escapes set them.
    std::array<bool, 3> face = {false, layout.settings.italic, false};
    const std::array<bool, 3> plain = face;
    for (std::size_t at = 0; at < printed.size(); ++at) {
        if (printed[at] == '\n') require(face == plain, "a printed line ends plain");
        for (std::size_t e = 0; e < face_escapes().size(); ++e) {
            if (printed.substr(at).starts_with(face_escapes()[e])) face[e / 2] = e % 2 == 0;
        }
    }
}

// The number that a text holds at `at`, up to the first byte that is no digit.
std::size_t number_at(std::string_view text, std::size_t at) {
    std::size_t value = 0;
    const char* begin = text.data() + std::min(at, text.size());
    const std::from_chars_result read = std::from_chars(begin, text.data() + text.size(), value);
    require(read.ec == std::errc(), "a number stands where the document says");
    return value;
}

// The cross-reference table: startxref points at it, and each object's entry at its object.
void check_cross_reference(std::string_view pdf) {
    const std::size_t start = pdf.rfind(kStartCrossReference);
    require(start != std::string_view::npos, "a document says where its table is");
    const std::size_t table = number_at(pdf, start + kStartCrossReference.size());
    require(pdf.substr(std::min(table, pdf.size())).starts_with(kCrossReference),
            "startxref points at the cross-reference table");
    const std::size_t count = number_at(pdf, table + kCrossReference.size());
    // Each entry is 20 bytes: ten digits of offset, the generation and "n" or "f".
    const std::size_t first_entry = pdf.find('\n', table + kCrossReference.size()) + 1;
    require(first_entry + count * kEntrySize <= pdf.size(), "the table is whole");
    for (std::size_t object = 1; object < count; ++object) {
        const std::size_t offset = number_at(pdf, first_entry + object * kEntrySize);
        const std::string begins = std::to_string(object) + " 0 obj\n";
        require(pdf.substr(std::min(offset, pdf.size())).starts_with(begins),
                "each entry points at its object");
    }
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

void check_document(std::string_view pdf) {
    require(pdf.starts_with("%PDF-"), "a document begins with its header");
    require(pdf.ends_with("\n%%EOF\n"), "a document ends with its end line");
    check_cross_reference(pdf);
    const std::size_t tree = pdf.find(kPageTree);
    require(tree != std::string_view::npos, "a document has its page tree");
    const std::size_t pages = number_at(pdf, tree + kPageTree.size());
    require(pages >= 1, "a document has a page");
    require(occurrences(pdf, kPageObject) == pages, "the page tree counts every page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Mode mode = mode_from(data[0]);
    FuzzedDataProvider in(data + 1, size - 1);
    Layout layout = layout_from(in);
    layout.settings.emphasis = mode.emphasis;
    if (mode.emphasis) layout.settings.emphasis_language = mode.language;
    if (mode.pdf) layout.settings.page_language = jetlist::PageLanguage::pdf;
    std::string source = in.ConsumeRemainingBytesAsString();
    // A form feed in the text begins a page like any other; but a text that goes as it is
    // holds no escape that could pass for a move to the sheet's next page.
    if (layout.settings.send_controls && jetlist::pages_share_sheet(layout.settings)) {
        std::erase(source, '\x1b');
    }
    const jetlist::testing::ListedBytes listed =
        listing_of(layout, source, mode.emphasis ? syntax_languages() : nullptr);
    if (mode.pdf) {
        check_document(listed.printer);
        if (layout.settings.manual_duplex) check_document(listed.even_sheets);
        return 0;
    }
    const std::size_t pages = check_pages(layout, listed.printer);
    if (layout.settings.send_controls) return 0;
    // The pages counted before a listing prints (/TOTAL) are the pages it prints.
    require(jetlist::testing::count_in_memory({layout.settings, layout.geometry, kPath}, source) ==
                static_cast<int64_t>(pages),
            "the pages counted are the pages printed");
    check_escapes(layout, listed.printer);
    if (mode.emphasis) check_faces(layout, listed.printer);
    return 0;
}
