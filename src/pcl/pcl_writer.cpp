#include "pcl/pcl_writer.h"

#include <optional>

#include "listing/greenbar.h"
#include "listing/page_geometry.h"
#include "listing/sheet_layout.h"
#include "pcl/pcl_text.h"
#include "pcl/symbol_sets.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// Two literals, because a hex escape takes in all hex digits after it: written as one, the E would
// become part of the number.
constexpr std::string_view kPrinterReset =
    "\x1b"
    "E";
constexpr std::string_view kSimplex = "\x1b&l0S";
// The part before @PJL leaves PCL, so that the printer reads the rest as a PJL command.
constexpr std::string_view kPjlEndOfJob = "\x1b%-12345X@PJL EOJ\n";

// Stroke weight, style and underlining, each escape turning one on or off: the set-up's
// /DARK and italic words, and emphasis.
constexpr std::string_view kBoldOn = "\x1b(s3B";
constexpr std::string_view kBoldOff = "\x1b(s0B";
constexpr std::string_view kItalicOn = "\x1b(s1S";
constexpr std::string_view kItalicOff = "\x1b(s0S";
constexpr std::string_view kUnderlineOn = "\x1b&d0D";
constexpr std::string_view kUnderlineOff = "\x1b&d@";

// A greenbar band: the cursor kept, moved up to the band's top (decipoints, relative), the
// rectangle's width and height (decipoints), its shade (percent) and the shaded fill, and the
// cursor back where it was, so the text stands where it would without the band.
constexpr std::string_view kShadedBandFormat =
    "\x1b&f0S\x1b&a-%sV\x1b*c%sH\x1b*c%sV\x1b*c%dG\x1b*c2P\x1b&f1S";
// The band's sizes are kept in 1/7200 inch: a decipoint is ten of them.
constexpr int32_t kUnitsPerDecipoint = 10;

// The set-up escapes, in the order they are sent; ESC stands first in each.
constexpr std::string_view kPortrait = "\x1b&l0O";
constexpr std::string_view kLandscape = "\x1b&l1O";
constexpr std::string_view kLines12PerInch = "\x1b&l12D";
constexpr std::string_view kLines8PerInch = "\x1b&l8D";
constexpr std::string_view kPitch10 = "\x1b(s10H";
constexpr std::string_view kPitch12 = "\x1b(s12H";
constexpr std::string_view kPitch16_5 = "\x1b(s16.5H";
constexpr std::string_view kPitch20 = "\x1b(s20H";
constexpr std::string_view kHeight6Points = "\x1b(s6V";
constexpr std::string_view kProportional = "\x1b(s1P";
constexpr std::string_view kLetterQuality = "\x1b(s2Q";
constexpr std::string_view kDraftQuality = "\x1b(s1Q";
constexpr std::string_view kColorPalette = "\x1b*r-4U";
constexpr std::string_view kColorForeground = "\x1b*v14S";
constexpr std::string_view kPaperLegal = "\x1b&l3A";
constexpr std::string_view kPaperA4 = "\x1b&l26A";
constexpr std::string_view kDuplexShortEdge = "\x1b&l2S";
constexpr std::string_view kDuplexLongEdge = "\x1b&l1S";

// Line spacing, pitch, font height and spacing: the escapes that the pitch and /S ask for.
std::string pitch_sequence(const JobSettings& settings) {
    const bool pitch_20 = settings.pitch == Pitch::cpi_20;
    std::string out;
    // At 20 characters per inch /S means 12 lines per inch and a 6-point font: cpi_20 with lpi_8
    // gives ESC&l12D, ESC(s20H, ESC(s6V. Other pitches get 8 lines per inch and no height.
    if (settings.lpi_8) out += pitch_20 ? kLines12PerInch : kLines8PerInch;
    switch (settings.pitch) {
        case Pitch::cpi_10:
            out += kPitch10;
            break;
        case Pitch::cpi_12:
            out += kPitch12;
            break;
        case Pitch::cpi_12_then_16_5:
            // The order matters: the second pitch overrides the first, so 16.5 is the one left
            // requested.
            out += kPitch12;
            out += kPitch16_5;
            break;
        case Pitch::cpi_16_5:
            out += kPitch16_5;
            break;
        case Pitch::cpi_20:
            out += kPitch20;
            if (settings.lpi_8) out += kHeight6Points;
            break;
        case Pitch::proportional:
            out += kProportional;
            out += settings.print_quality == PrintQuality::letter ? kLetterQuality : kDraftQuality;
            break;
        // Adds no pitch; the line spacing above still goes out when lpi_8 is set.
        case Pitch::test_layout:
            break;
    }
    return out;
}

// Both select_text_set and text_set_escape ask here, so they agree on a file's set. UTF-8 text
// needs Latin 1 only when the settings hold no symbol-set escape; with one, the set-up has already
// selected the set.
SelectedTextSet wanted_set(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::unicode) return SelectedTextSet::unicode;
    if (encoding == TextEncoding::utf8 && settings.symbol_set_escape.empty()) {
        return SelectedTextSet::latin1;
    }
    return SelectedTextSet::job;
}

// What the set-up adds for the places of the pages on a sheet: nothing for a page of its own.
std::string sheet_setup(const JobSettings& settings, const PageGeometry& geometry) {
    const PagePlace first = first_page_place(settings.pages_per_sheet, geometry);
    if (!first.right_margin) return {};
    std::string out;
    if (settings.pitch == Pitch::proportional) out += kProportionalColumnWidth;
    out += runtime::format(kRightMarginFormat, {int64_t{*first.right_margin}});
    return out;
}

// A length in 1/7200 inch as decipoints, a tenth written only when there is one.
std::string decipoints(int32_t units) {
    std::string out = runtime::format("%d", {int64_t{units / kUnitsPerDecipoint}});
    if (units % kUnitsPerDecipoint != 0) {
        out += runtime::format(".%d", {int64_t{units % kUnitsPerDecipoint}});
    }
    return out;
}

std::string shaded_band_sequence(const ShadedBand& band) {
    return runtime::format(kShadedBandFormat,
                           {decipoints(band.above_baseline), decipoints(band.width),
                            decipoints(band.height), int64_t{kBandShadePercent}});
}

}  // namespace

std::string setup_sequence(const JobSettings& settings, const PageGeometry& geometry) {
    const bool landscape = sheet_landscape(settings);
    std::string out;
    // The reset must lead: it puts the printer back to its defaults and would undo any escape sent
    // before it.
    if (settings.reset_printer) out += kPrinterReset;
    out += landscape ? kLandscape : kPortrait;
    out += settings.symbol_set_escape;
    out += pitch_sequence(settings);
    if (settings.italic) out += kItalicOn;
    if (settings.bold) out += kBoldOn;
    if (settings.color_cartridge) {
        out += kColorPalette;
        out += kColorForeground;
    }
    if (settings.paper == Paper::legal) out += kPaperLegal;
    if (settings.paper == Paper::a4) out += kPaperA4;
    // The binding edge follows the sheet's orientation, so it uses the same landscape value as the
    // orientation escape above.
    if (settings.printer_duplex) out += landscape ? kDuplexShortEdge : kDuplexLongEdge;
    out += sheet_setup(settings, geometry);
    return out;
}

void begin_job(runtime::TextStream& printer, const JobSettings& settings,
               const PageGeometry& geometry) {
    printer.write(setup_sequence(settings, geometry));
}

void end_job(runtime::TextStream& printer, const JobSettings& settings, JobEnd end) {
    printer.write(kPrinterReset);
    // The even pass takes this branch first, so it sends no kSimplex even with printer_duplex set.
    if (end == JobEnd::even_pages) {
        printer.write(kPjlEndOfJob);
    } else if (settings.printer_duplex) {
        printer.write(kSimplex);
    }
}

void select_text_set(TextEncoding encoding, const JobSettings& settings, SelectedTextSet& selected,
                     runtime::TextStream& printer) {
    const SelectedTextSet wanted = wanted_set(encoding, settings);
    // Each UTF-8 file selects its own set, so that its listing prints right on its own.
    if (wanted == SelectedTextSet::job && selected == SelectedTextSet::job) return;
    // Only the Unicode set turns on UTF-8 parsing. Without this escape the next file's bytes above
    // 0x7F would be read as parts of UTF-8 sequences.
    if (selected == SelectedTextSet::unicode && wanted != SelectedTextSet::unicode) {
        printer.write(kEightBitTextParsingEscape);
    }
    // Back to the job's set: without a symbol-set word the printer's own set is unknown, and
    // Latin 1 stays.
    printer.write(wanted == SelectedTextSet::job ? settings.symbol_set_escape
                                                 : text_set_escape(encoding, settings));
    selected = wanted;
}

std::string text_set_escape(TextEncoding encoding, const JobSettings& settings) {
    switch (wanted_set(encoding, settings)) {
        case SelectedTextSet::unicode:
            // Both are needed: the symbol set says which characters the codes mean, the parsing
            // method how bytes make up a code.
            return std::string(kUnicodeSymbolSetEscape) + std::string(kUtf8TextParsingEscape);
        case SelectedTextSet::latin1:
            return std::string(kLatin1SymbolSetEscape);
        case SelectedTextSet::job:
            break;
    }
    return {};
}

PclWriter::PclWriter(runtime::TextStream& printer, const JobSettings& settings,
                     const PageGeometry& geometry)
    : printer_(printer),
      settings_(settings),
      geometry_(geometry),
      plain_face_{settings.bold, settings.italic, false},
      wanted_face_(plain_face_),
      selected_face_(plain_face_) {}

void PclWriter::write(std::string_view text) {
    if (settings_.greenbar) {
        write_banded(text);
        return;
    }
    write_text(text);
}

void PclWriter::write_text(std::string_view text) {
    // Without emphasis the text goes as it is: the listing's common case.
    if (!settings_.emphasis) {
        printer_.write(text);
        return;
    }
    write_emphasised(text);
}

void PclWriter::write_line(std::string_view prefix, std::string_view text) {
    if (settings_.emphasis || settings_.greenbar) {
        PageWriter::write_line(prefix, text);
        return;
    }
    printer_.write_line(prefix, text);
}

// Text row by row: a shaded band goes on the page before the text of its first row.
void PclWriter::write_banded(std::string_view text) {
    while (!text.empty()) {
        const std::size_t line_end = text.find(kLineEnd);
        if (line_end != 0 && !row_begun_) begin_row();
        if (line_end == std::string_view::npos) {
            write_text(text);
            return;
        }
        write_text(text.substr(0, line_end + 1));
        ++row_;
        row_begun_ = false;
        text.remove_prefix(line_end + 1);
    }
}

// The cursor stands at the row's start, on its baseline, when its first text comes.
void PclWriter::begin_row() {
    row_begun_ = true;
    if (const std::optional<ShadedBand> band = shaded_band(row_, settings_, geometry_)) {
        printer_.write(shaded_band_sequence(*band));
    }
}

// Each printed line begins and ends in the set-up's face, so that a cut line, a page and a
// page of manual duplex begin plain whatever came before.
void PclWriter::write_emphasised(std::string_view text) {
    // With bold wanted over a plain set-up, "ab", a line end and "cd" go out as bold on, "ab",
    // bold off, the line end, then "cd" plain. An empty line sends no escapes for the wanted face.
    while (!text.empty()) {
        const std::size_t line_end = text.find(kLineEnd);
        const std::string_view line = text.substr(0, line_end);
        if (!line.empty()) {
            select(wanted_face_);
            printer_.write(line);
        }
        // A piece without a line end leaves its face selected, so the next write carries on the
        // same line in it.
        if (line_end == std::string_view::npos) return;
        select(plain_face_);
        // Emphasis does not outlast the line: a caller that wants it on the next one must call
        // emphasise again.
        wanted_face_ = plain_face_;
        printer_.write(kLineEnd);
        text.remove_prefix(line_end + 1);
    }
}

// Only records the face; the escapes wait until text is written, so changes with no text between
// them cost nothing. The job's own bold and italic are or-ed in, so text that ends its bold stays
// bold under /DARK.
void PclWriter::emphasise(const Emphasis& emphasis) {
    // A terminal's colour prints bold: a monochrome printer shows it that way.
    wanted_face_ = {plain_face_.bold || emphasis.bold || emphasis.colour_prints_bold,
                    plain_face_.italic || emphasis.italic, emphasis.underline};
}

// Sends only the differences: from bold to bold underlined, just ESC&d0D. This relies on
// selected_face_ matching the printer, so face escapes after the set-up must go through here.
void PclWriter::select(const Face& face) {
    if (face == selected_face_) return;
    if (face.bold != selected_face_.bold) printer_.write(face.bold ? kBoldOn : kBoldOff);
    if (face.italic != selected_face_.italic) printer_.write(face.italic ? kItalicOn : kItalicOff);
    if (face.underline != selected_face_.underline) {
        printer_.write(face.underline ? kUnderlineOn : kUnderlineOff);
    }
    selected_face_ = face;
}

// The job's bytes wait in the stream's buffer: a write that fails stays latched there and its
// close reports it, named by the destination.
platform::Outcome PclWriter::begin_job() {
    // Qualified because the plain name would find the member function, which takes no arguments.
    printer::begin_job(printer_, settings_, geometry_);
    return platform::Done{};
}

platform::Outcome PclWriter::end_job() {
    printer::end_job(printer_, settings_, JobEnd::listing);
    return platform::Done{};
}

// The PCL job has no place for a file's name but its headers.
FileText PclWriter::begin_file(std::string_view /*name*/, TextEncoding encoding,
                               ListingKind /*kind*/) {
    FileText text = text_form(encoding);
    if (settings_.manual_duplex) page_set_escape_ = text_set_escape(text.encoding, settings_);
    select_text_set(text.encoding, settings_, selected_, printer_);
    return text;
}

FileText PclWriter::text_form(TextEncoding encoding) const {
    return open_pcl_text(encoding, settings_);
}

std::string page_turn_sequence(PageTurn turn) {
    const PagePlace& to = turn.to;
    // A page of its own has no right margin, and nothing moves.
    const int64_t right_margin = to.right_margin.value_or(0);
    if (!turn.new_sheet) {
        return runtime::format(
            kToPageFormat, {int64_t{to.column}, right_margin, int64_t{to.row}, int64_t{to.column}});
    }
    std::string out;
    if (turn.from.column != to.column || turn.from.right_margin != to.right_margin) {
        out = runtime::format(kEndOfSheetFormat,
                              {int64_t{to.column}, right_margin, int64_t{to.column}});
    }
    out += kFormFeed;
    return out;
}

void PclWriter::write_turn(PageTurn turn) {
    row_ = 0;
    row_begun_ = false;
    printer_.write(page_turn_sequence(turn));
}

void PclWriter::turn_page(PageTurn turn) {
    write_turn(turn);
    // Follows the form feed so that split_pages keeps it with the page it opens. write_even_pass
    // drops only that first form feed, and the escape then comes right after the set-up.
    printer_.write(page_set_escape_);
}

void PclWriter::end_file(PageTurn turn) {
    // No page of this file follows, so its set escape is left out; the next begin_file chooses
    // again.
    write_turn(turn);
}

}  // namespace jetlist::printer
