/*
 * Places pages on two-up sheets and fits header lines to a width. The column functions turn line
 * widths into the margins of the halves, which the set-up and the SheetLayout constructor write
 * into printer escapes. next_page() and end_of_file() share the flag for the half being printed,
 * so they must be called in page order. half_header() composes a header repeatedly, giving up more
 * of its fields as the width shrinks.
 */
#include "printer/sheet_layout.h"

#include <algorithm>

#include "platform/path.h"
#include "printer/listing.h"
#include "printer/page_geometry.h"
#include "runtime/format.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kFormFeedText(&kFormFeed, 1);

// The pieces of a header line; put together whole they make the one-up header formats.
constexpr std::string_view kHeaderIndent = "        ";
constexpr std::string_view kHeaderFileLabel = "File: ";
constexpr std::string_view kHeaderTimestampSeparator = "  ";
constexpr std::string_view kHeaderCommentSeparator = "   ";
constexpr std::string_view kHeaderPageFormat = "  Page:%03d\n\n";
// Must stay equal to the end of kHeaderPageFormat: line_width() subtracts its length.
constexpr std::string_view kHeaderLineEnd = "\n\n";
constexpr std::string_view kCutMark = "...";

// What a header line keeps of its fields.
struct HeaderForm {
    std::string_view indent = kHeaderIndent;
    std::string name;
    bool timestamp = true;
    std::optional<std::string_view> comment;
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
    return out;
}

// Columns of a composed header line, its line ends left out.
std::size_t line_width(const std::string& header) {
    return header.size() - kHeaderLineEnd.size();
}

// Byte positions that do not split a UTF-8 character.
std::size_t character_start(std::string_view text, std::size_t position) {
    while (position < text.size() &&
           runtime::is_continuation(static_cast<unsigned char>(text[position]))) {
        ++position;
    }
    return position;
}

// The text, or the cut mark and as much of its end as fits in room columns.
std::string keep_end(std::string_view text, std::size_t room) {
    if (text.size() <= room) return std::string(text);
    // A text of 20 bytes in a room of 10 keeps the mark and the last 7. A room no larger than the
    // mark keeps none, where the unsigned difference could wrap around.
    const std::size_t kept = room > kCutMark.size() ? room - kCutMark.size() : 0;
    return std::string(kCutMark) +
           std::string(text.substr(character_start(text, text.size() - kept)));
}

// The comment's beginning in room columns; the character cut last is not split.
std::string_view keep_beginning(std::string_view text, std::size_t room) {
    std::size_t end = std::min(room, text.size());
    // The byte at end is the first one left out; if it continues a character, the cut moves back
    // to that character's start.
    while (end > 0 && end < text.size() &&
           runtime::is_continuation(static_cast<unsigned char>(text[end]))) {
        --end;
    }
    return text.substr(0, end);
}

// Room for the name in a form without it; negative widths count as none.
std::size_t name_room(const HeaderFields& fields, HeaderForm form, std::size_t width) {
    form.name.clear();
    const std::size_t fixed = line_width(compose(fields, form));
    return width > fixed ? width - fixed : 0;
}

}  // namespace

int32_t half_chars_per_line(int32_t one_up_chars_per_line) {
    // With 163 characters one-up, (163 - 10 - 3) / 2 = 75, so the left half ends at 85 and the
    // right one runs from 88 to 173. An odd remainder is dropped.
    return (one_up_chars_per_line - kPrefixColumns - kGutterColumns) / 2;
}

int32_t left_half_end(int32_t half_chars) {
    return kPrefixColumns + half_chars;
}

int32_t right_half_start(int32_t half_chars) {
    return kPrefixColumns + half_chars + kGutterColumns;
}

int32_t right_half_end(int32_t half_chars) {
    return right_half_start(half_chars) + left_half_end(half_chars);
}

std::string sheet_setup(const JobSettings& settings) {
    if (!settings.two_up) return {};
    std::string out;
    if (settings.pitch == Pitch::proportional) out += kProportionalColumnWidth;
    const int32_t half_chars = page_geometry(settings).chars_per_line;
    out += runtime::format(kRightMarginFormat, {int64_t{left_half_end(half_chars)}});
    return out;
}

// The escapes depend on the half's width alone, so they are formatted once and handed out as views
// into this object.
SheetLayout::SheetLayout(bool two_up, int32_t half_chars)
    : two_up_(two_up),
      header_width_(static_cast<std::size_t>(left_half_end(half_chars))),
      to_right_half_(runtime::format(kToRightHalfFormat, {int64_t{right_half_start(half_chars)},
                                                          int64_t{right_half_end(half_chars)},
                                                          int64_t{right_half_start(half_chars)}})),
      end_of_sheet_(runtime::format(kEndOfSheetFormat, {int64_t{left_half_end(half_chars)}}) +
                    std::string(kFormFeedText)) {}

std::string_view SheetLayout::next_page() {
    if (!two_up_) return kFormFeedText;
    // One-up returns before this and leaves the flag false, which is why end_of_file() need not
    // look at two_up_.
    on_right_half_ = !on_right_half_;
    return on_right_half_ ? std::string_view(to_right_half_) : std::string_view(end_of_sheet_);
}

std::string_view SheetLayout::end_of_file() {
    const bool right = on_right_half_;
    on_right_half_ = false;
    // A file that ends on a left half needs the form feed alone: the left half's margins are still
    // set.
    return right ? std::string_view(end_of_sheet_) : kFormFeedText;
}

std::string half_header(const HeaderFields& fields, std::size_t width) {
    HeaderForm form{kHeaderIndent, std::string(fields.path), true, fields.comment};
    std::string header = compose(fields, form);
    if (line_width(header) <= width) return header;
    if (form.comment) {
        // An empty comment still brings its separator, so this measures the rest. With a
        // 12-character path and a 16-character timestamp that is 8 + 6 + 12 + 2 + 16 + 3 + 10 =
        // 57; a width of 85 leaves 28.
        form.comment = std::string_view();
        const std::size_t fixed = line_width(compose(fields, form));
        if (fixed < width) {
            form.comment = keep_beginning(*fields.comment, width - fixed);
            return compose(fields, form);
        }
        form.comment.reset();
    }
    const std::string_view own_name = platform::split_path(fields.path).name;
    // The least room accepted for a cut path: the mark and the file's own name, or the whole path
    // when that is shorter.
    const std::size_t shortest = std::min(fields.path.size(), own_name.size() + kCutMark.size());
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
    // Leading blanks come back from the room beyond the shortest name: room 20 and shortest 15
    // give 5 blanks. The indent never exceeds that surplus, so room - indent cannot wrap around.
    const std::size_t indent =
        std::min(kHeaderIndent.size(), room > shortest ? room - shortest : 0);
    form.indent = kHeaderIndent.substr(0, indent);
    form.name = keep_end(fields.path, room - indent);
    return compose(fields, form);
}

}  // namespace jetlist::printer
