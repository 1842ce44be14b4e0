#pragma once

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
// (Debian package poppler-utils) and fails the test when it cannot read the bytes.
bool pdf_tools_installed();
std::optional<std::vector<PdfWord>> pdf_words(const std::string& pdf);
// What pdfinfo and pdffonts print.
std::optional<std::string> pdf_info(const std::string& pdf);
std::optional<std::string> pdf_fonts(const std::string& pdf);

}  // namespace jetlist::testing
