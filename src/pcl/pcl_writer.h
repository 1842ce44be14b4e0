#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "listing/page_writer.h"
#include "listing/text_form.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// Leaves text parsing method 83 (UTF-8) for the printer's 8-bit text.
inline constexpr std::string_view kEightBitTextParsingEscape = "\x1b&t0P";

// On a shared sheet (/M2, /M4) the set-up ends with the first page's right margin, set after
// the orientation, pitch and paper escapes since they reset the margins. It clips what would
// reach the gutter. A proportional font first gets a column width of 1/16.6 inch, so that the
// margin columns stand where the geometry puts them.
inline constexpr std::string_view kRightMarginFormat = "\x1b&a%dM";
inline constexpr std::string_view kProportionalColumnWidth = "\x1b&k7.2289H";

// From a page to the next one on the same sheet: clear both margins (a left margin right of
// the right margin would be ignored), the next page's left and right margins (a right half's
// or quarter's where a one-up line ends: only a proportional font reaches it), the cursor to
// its first row (rows at the set-up's line spacing) and its first column. No form feed: the
// sheet stays. The cursor moves by escapes, not by a carriage return: manual duplex reads the
// job back as text, which drops every carriage return.
inline constexpr std::string_view kToPageFormat =
    "\x1b"
    "9\x1b&a%dL\x1b&a%dM\x1b&a%dR\x1b&a%dC";

// After a page with margins of its own, as a right half's: the margins of the next sheet's
// first page back in place (the set-up's), and the cursor to its column, since a form feed
// keeps the column. The sheet's form feed follows.
inline constexpr std::string_view kEndOfSheetFormat = "\x1b&a%dL\x1b&a%dM\x1b&a%dC";

// The bytes that end a page: a form feed, or between the pages of a shared sheet, the move
// above.
std::string page_turn_sequence(PageTurn turn);

// What the listings of a run have made the printer select, apart from the set-up.
enum class SelectedTextSet {
    job,      // what the set-up selected: the symbol-set word's set or the printer's own
    latin1,   // Latin 1, for UTF-8 text when no symbol-set word was given
    unicode,  // Unicode with UTF-8 text parsing
};

// The PCL set-up sequence that the settings ask for, on pages of the geometry; it holds no
// line end.
std::string setup_sequence(const JobSettings& settings, const PageGeometry& geometry);

// How a job ends.
enum class JobEnd {
    listing,     // a printer reset; after printer duplex, back to one-sided printing
    even_pages,  // the even pass of manual duplex: a reset, then the PJL end of job
};

// The bytes that frame every PCL job: the set-up that begins it, and what ends it.
void begin_job(runtime::TextStream& printer, const JobSettings& settings,
               const PageGeometry& geometry);
void end_job(runtime::TextStream& printer, const JobSettings& settings, JobEnd end);

// Writes what selects the set that the file's text needs, when the printer has another one
// selected: this goes in front of the file's first header.
void select_text_set(TextEncoding encoding, const JobSettings& settings, SelectedTextSet& selected,
                     runtime::TextStream& printer);

// What selects the set that the file's text needs when it is not the job's set; empty when
// the set-up's set serves.
std::string text_set_escape(TextEncoding encoding, const JobSettings& settings);

// The pages of a listing as the PCL job a printer reads: text in the printer's symbol set,
// form feeds between sheets, margins and cursor moves between the pages of a shared sheet.
class PclWriter final : public PageWriter {
  public:
    PclWriter(runtime::TextStream& printer, const JobSettings& settings,
              const PageGeometry& geometry);

    [[nodiscard]] platform::Outcome begin_job() override;
    [[nodiscard]] platform::Outcome end_job() override;
    FileText begin_file(std::string_view name, TextEncoding encoding, ListingKind kind) override;
    [[nodiscard]] FileText text_form(TextEncoding encoding) const override;
    void write(std::string_view text) override;
    void write_line(std::string_view prefix, std::string_view text) override;
    void emphasise(const Emphasis& emphasis) override;
    void turn_page(PageTurn turn) override;
    void end_file(PageTurn turn) override;

  private:
    // The face a printer shows: the job's own (/DARK, the italic words) and the emphasis.
    struct Face {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const Face&) const = default;
    };

    void write_turn(PageTurn turn);
    void write_text(std::string_view text);
    void write_banded(std::string_view text);
    void begin_row();
    void write_emphasised(std::string_view text);
    void select(const Face& face);

    runtime::TextStream& printer_;
    const JobSettings& settings_;
    PageGeometry geometry_;
    SelectedTextSet selected_ = SelectedTextSet::job;
    // Written after each page turn of a file: manual duplex sends the even pages as a job of
    // their own, which must select the file's set again.
    std::string page_set_escape_;
    Face plain_face_;     // the set-up's face
    Face wanted_face_;    // for the text written next
    Face selected_face_;  // what the printer has selected
    // With /GB: the row of the page the next text goes on, and whether text stands on it.
    int32_t row_ = 0;
    bool row_begun_ = false;
};

}  // namespace jetlist::printer
