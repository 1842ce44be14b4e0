#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/numbered_prefix.h"
#include "listing/page_geometry.h"
#include "listing/page_writer.h"

namespace jetlist::printer {

// The line ends that close a header line: with the empty line after it, kHeaderLines lines.
// Without page headers, a page opens with them alone.
inline constexpr std::string_view kBlankHeader = "\n\n";
static_assert(kBlankHeader.size() == kHeaderLines);

// Where the pages of one file go on the sheets: each sheet's places filled in turn. Every
// file begins in the first place of a new sheet; one-up listings have one page per sheet.
class SheetLayout {
  public:
    // The geometry of a page: of a half or a quarter on a shared sheet.
    SheetLayout(PagesPerSheet pages, const PageGeometry& geometry);

    // Where the next page goes when another page of the same file follows.
    PageTurn next_page();

    // How a file's last page ends, and with it its sheet.
    PageTurn end_of_file();

    // The widest header line that stays on the page: the printable width one-up, a half's or
    // quarter's margins on a shared sheet, the margin's own column left blank.
    [[nodiscard]] std::size_t header_width() const { return header_width_; }

    // The widest printed line, its prefix included: the printable width one-up, a half's or
    // quarter's margins on a shared sheet.
    [[nodiscard]] std::size_t line_width() const { return line_width_; }

  private:
    PagesPerSheet pages_;
    PageGeometry geometry_;
    std::size_t place_ = 0;  // of the page under way, counted in the order pages fill a sheet
    std::size_t header_width_;
    std::size_t line_width_;
};

// The pages a side of a sheet holds.
std::size_t places_on_sheet(PagesPerSheet pages);

// The place of a sheet's first page, where the set-up and every new sheet leave the margins.
PagePlace first_page_place(PagesPerSheet pages, const PageGeometry& geometry);

// The parts of a header line.
struct HeaderFields {
    std::string_view path;
    std::string_view timestamp;
    std::optional<std::string_view> comment;  // a file's first page only
    int64_t page_number;
    std::optional<int64_t> total_pages = std::nullopt;  // /TOTAL: the file's pages
};

// A page's header line in a width, with the empty line after it. Control bytes of the path
// and comment (a line end or a form feed too) show in caret form, "^[", two columns each. A
// longer header gives up, in this order, until it fits: the comment from its end (its three
// blanks with its last character); the path from its left, marked "...", down to the file's
// own name; the timestamp and its two blanks; the eight leading blanks; the file's own name
// from its left. "  Page:" and the number (with /TOTAL " of " and the total) are never cut,
// nor a character or a caret form.
std::string fitted_header(const HeaderFields& fields, std::size_t width);

}  // namespace jetlist::printer
