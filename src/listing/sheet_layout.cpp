#include "listing/sheet_layout.h"

#include <algorithm>

#include "platform/path.h"
#include "runtime/format.h"
#include "runtime/utf8.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

// The pieces of a header line; put together whole they make the one-up header formats.
constexpr std::string_view kHeaderIndent = "        ";
constexpr std::string_view kHeaderFileLabel = "File: ";
constexpr std::string_view kHeaderTimestampSeparator = "  ";
constexpr std::string_view kHeaderCommentSeparator = "   ";
constexpr std::string_view kHeaderPageFormat = "  Page:%03d";
constexpr std::string_view kHeaderTotalFormat = " of %03d";
constexpr std::string_view kCutMark = "...";

// What a header line keeps of its fields, in the form it is shown.
struct HeaderForm {
    std::string_view indent = kHeaderIndent;
    std::string name;
    bool timestamp = true;
    std::optional<std::string> comment;
};

std::string compose(const HeaderFields& fields, const HeaderForm& form) {
    std::string out(form.indent);
    out += kHeaderFileLabel;
    out += form.name;
    if (form.timestamp) {
        out += kHeaderTimestampSeparator;
        out += fields.timestamp;
    }
    if (form.comment) {
        out += kHeaderCommentSeparator;
        out += *form.comment;
    }
    out += runtime::format(kHeaderPageFormat, {fields.page_number});
    if (fields.total_pages) out += runtime::format(kHeaderTotalFormat, {*fields.total_pages});
    out += kBlankHeader;
    return out;
}

// Columns of a composed header line, its line ends left out.
std::size_t line_width(const std::string& header) {
    return header.size() - kBlankHeader.size();
}

// The columns a byte of a name or comment takes: a control byte shows as a caret form.
std::size_t shown_columns(char byte) {
    return runtime::is_control(static_cast<unsigned char>(byte)) ? 2 : 1;
}

std::size_t shown_columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char byte : text) columns += shown_columns(byte);
    return columns;
}

bool inside_character(std::string_view text, std::size_t position) {
    return position > 0 && position < text.size() &&
           runtime::is_continuation(static_cast<unsigned char>(text[position]));
}

// The text shown, or the cut mark and as much of its end as fits in room columns; the cut
// splits no character and no caret form.
std::string keep_end(std::string_view text, std::size_t room) {
    if (shown_columns(text) <= room) return runtime::visible_controls(text);
    const std::size_t kept = room > kCutMark.size() ? room - kCutMark.size() : 0;
    std::size_t start = text.size();
    std::size_t columns = 0;
    while (start > 0 && columns + shown_columns(text[start - 1]) <= kept) {
        columns += shown_columns(text[--start]);
    }
    while (inside_character(text, start)) ++start;
    return std::string(kCutMark) + runtime::visible_controls(text.substr(start));
}

// The comment's beginning shown in room columns; the cut splits no character and no caret
// form.
std::string keep_beginning(std::string_view text, std::size_t room) {
    std::size_t end = 0;
    std::size_t columns = 0;
    while (end < text.size() && columns + shown_columns(text[end]) <= room) {
        columns += shown_columns(text[end++]);
    }
    while (inside_character(text, end)) --end;
    return runtime::visible_controls(text.substr(0, end));
}

// Room for the name in a form without it; negative widths count as none.
std::size_t name_room(const HeaderFields& fields, HeaderForm form, std::size_t width) {
    form.name.clear();
    const std::size_t fixed = line_width(compose(fields, form));
    return width > fixed ? width - fixed : 0;
}

// The header with the comment cut to fit, when one character of it fits.
std::optional<std::string> with_short_comment(const HeaderFields& fields, HeaderForm form,
                                              std::size_t width) {
    form.comment = std::string();
    const std::size_t fixed = line_width(compose(fields, form));
    if (fixed >= width) return std::nullopt;
    form.comment = keep_beginning(*fields.comment, width - fixed);
    return compose(fields, form);
}

// The place of a sheet's page, counted from 0 in the order the pages fill it: on a shared
// sheet left, then right, then the next row of pages (a four-up sheet's bottom quarters).
PagePlace page_place(PagesPerSheet pages, const PageGeometry& geometry, std::size_t place) {
    if (pages == PagesPerSheet::one) return {};
    const int32_t half_chars = geometry.chars_per_line;
    const int32_t row = place < 2 ? 0 : bottom_quarter_row(geometry.lines_per_page);
    if (place % 2 == 0) return {0, row, left_half_end(half_chars)};
    return {right_half_start(half_chars), row, right_half_end(half_chars)};
}

}  // namespace

std::size_t places_on_sheet(PagesPerSheet pages) {
    switch (pages) {
        case PagesPerSheet::two:
            return 2;
        case PagesPerSheet::four:
            return 4;
        case PagesPerSheet::one:
            break;
    }
    return 1;
}

SheetLayout::SheetLayout(PagesPerSheet pages, const PageGeometry& geometry)
    : pages_(pages),
      geometry_(geometry),
      header_width_(static_cast<std::size_t>(pages == PagesPerSheet::one
                                                 ? geometry.printable_columns
                                                 : left_half_end(geometry.chars_per_line))),
      line_width_(pages == PagesPerSheet::one ? header_width_ : header_width_ + 1) {}

PageTurn SheetLayout::next_page() {
    const PagePlace from = page_place(pages_, geometry_, place_);
    place_ = (place_ + 1) % places_on_sheet(pages_);
    return {place_ == 0, from, page_place(pages_, geometry_, place_)};
}

PageTurn SheetLayout::end_of_file() {
    const PagePlace from = page_place(pages_, geometry_, place_);
    place_ = 0;
    return {true, from, first_page_place(pages_, geometry_)};
}

PagePlace first_page_place(PagesPerSheet pages, const PageGeometry& geometry) {
    return page_place(pages, geometry, 0);
}

std::string fitted_header(const HeaderFields& fields, std::size_t width) {
    HeaderForm form{kHeaderIndent, runtime::visible_controls(fields.path), true, std::nullopt};
    if (fields.comment) form.comment = runtime::visible_controls(*fields.comment);
    std::string header = compose(fields, form);
    if (line_width(header) <= width) return header;
    if (form.comment) {
        form.comment.reset();
        std::optional<std::string> cut = with_short_comment(fields, form, width);
        if (cut) return *std::move(cut);
    }
    const std::string_view own_name = platform::split_path(fields.path).name;
    const std::size_t shortest =
        std::min(shown_columns(fields.path), shown_columns(own_name) + kCutMark.size());
    for (const bool timestamp : {true, false}) {
        form.timestamp = timestamp;
        const std::size_t room = name_room(fields, form, width);
        if (room >= shortest) {
            form.name = keep_end(fields.path, room);
            return compose(fields, form);
        }
    }
    form.indent = {};
    const std::size_t room = name_room(fields, form, width);
    const std::size_t indent =
        std::min(kHeaderIndent.size(), room > shortest ? room - shortest : 0);
    form.indent = kHeaderIndent.substr(0, indent);
    form.name = keep_end(fields.path, room - indent);
    return compose(fields, form);
}

}  // namespace jetlist::printer
