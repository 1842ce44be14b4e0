#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/text_form.h"
#include "platform/failure.h"

namespace jetlist::printer {

// Where a page stands on its sheet, in the columns and rows of the sheet's printed lines at
// the pitch and line spacing: row 0 is the sheet's first, column 0 its left margin's.
struct PagePlace {
    int32_t column = 0;  // where the page's lines begin
    int32_t row = 0;     // the row of its header's first line
    // The last column its lines print in; none on a page of its own, whose lines end at the
    // edge of the printer's logical page.
    std::optional<int32_t> right_margin;

    bool operator==(const PagePlace&) const = default;
};

// How a page ends and where the next one goes, as the sheet layout decides it.
struct PageTurn {
    // The page ends its sheet (it was the sheet's last or its file's): the sheet is ejected,
    // and the next page goes to the first place of a new sheet.
    bool new_sheet = true;
    PagePlace from;  // the place of the page that ends
    PagePlace to;    // the place of the next page

    bool operator==(const PageTurn&) const = default;
};

// What a listing lists: a file, or the job's contents (/TOC), which name the files.
enum class ListingKind { file, contents };

// How a stretch of the text stands out. A writer shows what it can: a PDF document every
// field, a PCL printer the faces, underlining, and a terminal's colour as bold.
inline constexpr uint32_t kNoColour = 0xFFFFFFFF;
struct Emphasis {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = kNoColour;      // 0xRRGGBB
    bool colour_prints_bold = false;  // where the writer has no colour

    bool operator==(const Emphasis&) const = default;
};

// The pages of a job as a page language says them. The listing decides what stands on each
// page and where on its sheet each page goes; a writer turns that into its language and decides
// nothing of the layout.
class PageWriter {
  public:
    PageWriter() = default;
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    virtual ~PageWriter() = default;

    // Begins the job, or why it could not be begun (the caller reports it).
    [[nodiscard]] virtual platform::Outcome begin_job() = 0;
    // Ends the job, or why its end could not be written (the caller reports it with the
    // destination's name).
    [[nodiscard]] virtual platform::Outcome end_job() = 0;

    // A file's pages begin, the file named as it was opened ("stdin" for standard input), or
    // the job's contents; the text of its pages must be converted as the result says.
    virtual FileText begin_file(std::string_view name, TextEncoding encoding, ListingKind kind) = 0;
    // The text form that begin_file gives a file of the encoding, without beginning one.
    [[nodiscard]] virtual FileText text_form(TextEncoding encoding) const = 0;
    // Text of the current page, converted: header and body lines, each ended by a line end.
    // Columns and rows count from the page's top left; a line end begins the next row.
    virtual void write(std::string_view text) = 0;
    // A printed line of one plain piece: its prefix, its text and the line end, as three
    // write() calls say them. Most lines are such a line; a writer may say it at once.
    virtual void write_line(std::string_view prefix, std::string_view text);
    // The emphasis of the text written from now on; a line end ends it, so every printed line
    // begins plain.
    virtual void emphasise(const Emphasis& emphasis) = 0;
    // The page ends and another page of the same file follows.
    virtual void turn_page(PageTurn turn) = 0;
    // The file's last page ends, and with it its sheet.
    virtual void end_file(PageTurn turn) = 0;
};

inline constexpr std::string_view kLineEnd = "\n";
inline constexpr char kFormFeed = '\f';

inline void PageWriter::write_line(std::string_view prefix, std::string_view text) {
    write(prefix);
    write(text);
    write(kLineEnd);
}

}  // namespace jetlist::printer
