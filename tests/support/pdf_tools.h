#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jetlist::testing {

// A word of a PDF page as pdftotext -bbox finds it: its box in points, y from the top; the
// box reaches from the font's ascent to its descent.
struct PdfWord {
    int page;  // from 1
    double x_min;
    double y_min;
    double x_max;
    double y_max;
    std::string text;
};

// The poppler tools read a PDF's bytes; each gives nothing when the tool is not installed
// (Debian package poppler-utils) and fails the test when it cannot read the bytes, or when
// qpdf --check (Debian package qpdf) finds them damaged.
bool pdf_tools_installed();
// qpdf --check finds nothing wrong with the bytes (a PDF that a reader would have to repair);
// a finding, or a missing qpdf, fails the test.
void expect_valid_pdf(const std::string& pdf);
std::optional<std::vector<PdfWord>> pdf_words(const std::string& pdf);
// What pdfinfo and pdffonts print.
std::optional<std::string> pdf_info(const std::string& pdf);
std::optional<std::string> pdf_fonts(const std::string& pdf);
// The PDF as qpdf writes it for reading: its streams inflated, every object on its own.
std::optional<std::string> pdf_uncompressed(const std::string& pdf);

// The colours the pages' text is filled with, in the order the content sets them (0xRRGGBB,
// each part as the document gives it, to the nearest of 255 steps); read with qpdf.
std::vector<uint32_t> pdf_fill_colours(const std::string& path);

// A stretch of text that a PDF shows in one font, as Ghostscript reads it back (Debian package
// ghostscript): the font's name and the characters; nothing when it cannot be read.
struct PdfSpan {
    std::string font;
    std::string text;
};
std::vector<PdfSpan> pdf_spans(const std::string& path);

// A page as pdftoppm draws it, a pixel a point.
struct PdfPicture {
    int width = 0;
    int height = 0;
    std::string rgb;  // three bytes a pixel, row by row from the top

    // The pixel at the point (y from the top), 0xRRGGBB.
    uint32_t at(double x, double y) const;
};

// The first page drawn at 72 dpi; empty when pdftoppm is missing.
PdfPicture drawn_first_page(const std::string& pdf);

// A bookmark of a PDF's outline as qpdf reads it: its title in UTF-8 and the page it goes to,
// from 1.
struct PdfBookmark {
    std::string title;
    int page;
    bool operator==(const PdfBookmark&) const = default;
};
// The outline's top level in order; nothing when qpdf is missing.
std::optional<std::vector<PdfBookmark>> pdf_bookmarks(const std::string& pdf);

// A page of a PDF with its size and its words.
struct PdfPage {
    double width;
    double height;
    std::vector<PdfWord> words;
};

// The pages of a PDF file as the tools read them back; nothing when they cannot.
std::vector<PdfPage> read_pdf(const std::string& path);

// The first page of one PDF holds the same words as that of another, each within half a point
// of the same x (a face that keeps its columns).
void expect_same_columns(const std::string& path, const std::string& reference_path);

// The lines of words that begin from one x to another on a page, top to bottom, each line's
// words joined by one blank.
std::vector<std::string> pdf_lines(const PdfPage& page, double from_x, double to_x);

// The first word with the text on the page; a test fails when there is none.
PdfWord word_on(const PdfPage& page, const std::string& text);

// A greenbar band's pixel: 10% of black, as the PCL job's shade, grey at 0.9 of white, to a
// step.
bool pale(uint32_t pixel);

// The text of a PCL job as it prints, as pages: escapes left out, the halves of a two-up
// sheet as pages of their own; each line with its runs of blanks made one blank, and empty
// lines left out.
std::vector<std::vector<std::string>> pcl_pages(const std::string& job);

}  // namespace jetlist::testing
