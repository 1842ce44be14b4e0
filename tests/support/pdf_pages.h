#pragma once

#include <string>
#include <vector>

namespace jetlist::testing {

// A word of a PDF page as a PDF reader finds it: its text and its box, in points from the
// page's top left.
struct PdfWord {
    std::string text;
    double x_min;
    double y_min;
    double x_max;
    double y_max;
};

struct PdfPage {
    double width;
    double height;
    std::vector<PdfWord> words;
};

// The pages of a PDF file with their words, read back with poppler's pdftotext; nothing when
// the file is no PDF that it can read.
std::vector<PdfPage> read_pdf(const std::string& path);

// The lines of words left of (or from) an x on a page, top to bottom, each line's words
// joined by one blank.
std::vector<std::string> pdf_lines(const PdfPage& page, double from_x, double to_x);

// The text of a PCL job as it prints, as pages: escapes left out, the halves of a two-up
// sheet as pages of their own; each line with its runs of blanks made one blank, and empty
// lines left out.
std::vector<std::vector<std::string>> pcl_pages(const std::string& job);

}  // namespace jetlist::testing
