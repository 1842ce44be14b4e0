#include "listing/contents.h"

#include <algorithm>

#include "listing/numbered_prefix.h"
#include "listing/sheet_layout.h"
#include "runtime/format.h"
#include "runtime/text_in_memory.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

// The dots that lead from a file's name to its page, with a blank on each side.
constexpr char kLeader = '.';
constexpr std::string_view kPageFormat = "%d";
// Between a name and its page where no dot fits.
constexpr std::string_view kNameSeparator = "  ";

// The sides a listing of that many pages fills: it begins on a sheet of its own.
int64_t sides_of(int64_t pages, const JobSettings& settings) {
    const auto on_a_side = static_cast<int64_t>(places_on_sheet(settings.pages_per_sheet));
    return (pages + on_a_side - 1) / on_a_side;
}

// The columns of an entry's text on its printed line, behind the prefix of a short number.
std::size_t entry_columns(const ListingFormat& format) {
    const SheetLayout sheet(format.settings.pages_per_sheet, format.geometry);
    const auto prefix = static_cast<std::size_t>(kPrefixColumns);
    const std::size_t room = sheet.line_width() > prefix ? sheet.line_width() - prefix : 1;
    return std::min(room, static_cast<std::size_t>(std::max(format.geometry.chars_per_line, 1)));
}

// A line of the contents: the name, dots, the page flush right; a name too long for dots
// has its page two blanks behind it, and the listing cuts the line as it cuts any.
std::string entry_line(std::string_view name, int64_t page, std::size_t columns) {
    const std::string number = runtime::format(kPageFormat, {page});
    std::string line(name);
    const std::size_t used = runtime::count_characters(name) + number.size();
    // A blank, at least one dot and a blank.
    constexpr std::size_t kLeaderColumns = 3;
    if (used + kLeaderColumns <= columns) {
        line += ' ';
        line.append(columns - used - 2, kLeader);
        line += ' ';
    } else {
        line += kNameSeparator;
    }
    return line + number + "\n";
}

std::string entries_text(const std::vector<ContentsEntry>& entries, const ListingFormat& format,
                         int64_t contents_sides) {
    const std::size_t columns = entry_columns(format);
    std::string text;
    int64_t sides_before = contents_sides;
    for (const ContentsEntry& entry : entries) {
        text += entry_line(entry.name, sides_before + 1, columns);
        sides_before += sides_of(entry.pages, format.settings);
    }
    return text;
}

}  // namespace

JobSettings contents_settings(const JobSettings& job) {
    JobSettings settings = job;
    const JobSettings defaults;
    settings.first_line = defaults.first_line;
    settings.last_line.reset();
    settings.first_page = defaults.first_page;
    settings.comment_text.reset();
    settings.break_text.reset();
    settings.text_encoding = defaults.text_encoding;
    settings.send_controls = false;
    settings.emphasis = false;
    settings.emphasis_language.reset();
    return settings;
}

Contents contents_of(const std::vector<ContentsEntry>& entries, const ListingFormat& format,
                     const PageWriter& writer) {
    // The pages' numbers may lengthen the contents by a page, and that the numbers: the count
    // is taken again until it stays.
    int64_t sides = 1;
    for (;;) {
        std::string text = entries_text(entries, format, sides);
        runtime::TextStream stream = runtime::text_in_memory(text);
        const int64_t pages = count_listing_pages({kContentsName, stream}, format, writer);
        const int64_t counted = sides_of(pages, format.settings);
        if (counted <= sides) return {std::move(text), pages};
        sides = counted;
    }
}

}  // namespace jetlist::printer
