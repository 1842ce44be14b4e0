#include "pdf/pdf_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

// Where the PCL printer put characters of the job that jetlist writes for the same words.
// Measured by rendering the job of a file of long lines of letters with the GhostPCL
// interpreter's text device at 7200 dpi, which lists every glyph with its box: the x of a
// glyph at a column of the first source line (column 3 holds its line number; the far
// column is the last character that line prints, on a shared sheet of the right half; with
// the proportional font, which only moves spaces by a column, a column that spaces reach),
// the y of the header line's baseline (row 0; row 2 when headers are blank) and of row 40.
// Landscape x counts from the left edge of the sheet as it lies.
struct MeasuredCase {
    std::vector<std::string_view> words;
    int32_t near_column;
    double near_x;
    int32_t far_column;
    double far_x;
    int32_t first_row;
    double first_y;
    double row_40_y;
};

const std::vector<MeasuredCase>& measured_cases() {
    static const std::vector<MeasuredCase> cases = {
        {{"/CPI16"}, 3, 30.96, 124, 553.68, 0, 45.00, 525.00},
        {{"/CPI10"}, 3, 39.60, 75, 558.00, 0, 45.00, 525.00},
        {{"/CPI12", "/S"}, 3, 36.00, 89, 552.00, 0, 42.75, 402.75},
        {{"/CPI20", "/S"}, 3, 28.80, 149, 554.40, 0, 40.50, 280.50},
        {{"/L", "/CPI12"}, 3, 32.40, 115, 704.40, 0, 45.00, 525.00},
        {{"/L", "/CPI20"}, 3, 25.20, 194, 712.80, 0, 45.00, 525.00},
        {{"/PL", "/CPI16", "/S"}, 3, 30.96, 124, 553.68, 0, 42.75, 402.75},
        {{"/PL", "/L", "/CPI10"}, 3, 36.00, 125, 914.40, 0, 45.00, 525.00},
        {{"/PA", "/CPI12"}, 3, 35.04, 86, 533.04, 0, 45.00, 525.00},
        {{"/PA", "/L", "/CPI16", "/S"}, 3, 27.12, 173, 761.52, 0, 42.75, 402.75},
        {{"/PA", "/L", "/CPI20", "/S"}, 3, 24.96, 207, 759.36, 0, 40.50, 280.50},
        {{"/NO"}, 3, 30.96, 89, 402.48, 0, 45.00, 525.00},
        {{"/CPITEST"}, 3, 39.60, 79, 586.80, 0, 45.00, 525.00},
        {{"/PA", "/CPITEST", "/S"}, 3, 38.64, 77, 571.44, 0, 42.75, 402.75},
        {{"/PL", "/L", "/CPITEST"}, 3, 36.00, 135, 986.40, 0, 45.00, 525.00},
        {{"/CPIP"}, 3, 28.80, 8, 46.80, 0, 45.00, 525.00},
        {{"/PA", "/L", "/CPIP", "/S"}, 3, 24.96, 8, 42.96, 0, 42.75, 402.75},
        {{"/CPIPI"}, 4, 32.40, 10, 54.00, 2, 69.00, 525.00},
        {{"/DARK", "/CPI12"}, 3, 36.00, 89, 552.00, 0, 45.00, 525.00},
        {{"/M2"}, 3, 27.36, 160, 705.60, 0, 45.00, 525.00},
        {{"/M2", "/CPIP"}, 3, 27.42, 91, 409.34, 0, 45.00, 525.00},
        {{"/PA", "/M2", "/CPI12"}, 3, 32.16, 122, 746.16, 0, 45.00, 525.00},
        {{"/PL", "/M2", "/CPI20", "/S"}, 3, 25.20, 190, 698.40, 0, 40.50, 280.50},
        {{"/M2", "/CPI10", "/DARK"}, 3, 36.00, 96, 705.60, 0, 45.00, 525.00},
        // Row 40 of a four-up sheet is a bottom quarter's, but where the sheet's grid says.
        {{"/M4"}, 3, 30.96, 124, 553.68, 0, 45.00, 525.00},
        {{"/PA", "/M4", "/CPI12"}, 3, 35.04, 86, 533.04, 0, 45.00, 525.00},
        {{"/PL", "/M4", "/CPI20", "/S"}, 3, 28.80, 148, 550.80, 0, 40.50, 280.50},
        {{"/M4", "/CPI10", "/DARK"}, 3, 39.60, 74, 550.80, 0, 45.00, 525.00},
    };
    return cases;
}

// Every glyph of a page must land within a point of where the printer puts it.
constexpr double kTolerance = 1.0;

std::string joined(const std::vector<std::string_view>& words) {
    std::string out;
    for (const std::string_view word : words) {
        out += word;
        out += ' ';
    }
    return out;
}

TEST(PdfLayout, PutsColumnsAndRowsWhereThePrinterPrintsThem) {
    for (const MeasuredCase& measured : measured_cases()) {
        const PdfLayout layout = pdf_layout(settings_with(measured.words));
        const auto x = [&](int32_t column) { return layout.left + column * layout.column; };
        const auto y = [&](int32_t row) { return layout.first_baseline + row * layout.row; };
        const std::string words = joined(measured.words);
        EXPECT_NEAR(x(measured.near_column), measured.near_x, kTolerance) << words;
        EXPECT_NEAR(x(measured.far_column), measured.far_x, kTolerance) << words;
        EXPECT_NEAR(y(measured.first_row), measured.first_y, kTolerance) << words;
        EXPECT_NEAR(y(40), measured.row_40_y, kTolerance) << words;
    }
}

TEST(PdfLayout, SheetsLieAsThePaperIsTurned) {
    const struct {
        std::vector<std::string_view> words;
        double width;
        double height;
    } cases[] = {
        {{}, 612, 792},
        {{"/L"}, 792, 612},
        {{"/M2"}, 792, 612},
        {{"/PL"}, 612, 1008},
        {{"/PL", "/M2"}, 1008, 612},
        {{"/L", "/M4"}, 612, 792},
        {{"/PL", "/M4"}, 612, 1008},
        {{"/PA"}, 595.28, 841.89},
        {{"/PA", "/L"}, 841.89, 595.28},
    };
    for (const auto& sheet : cases) {
        const PdfLayout layout = pdf_layout(settings_with(sheet.words));
        EXPECT_DOUBLE_EQ(layout.sheet_width, sheet.width) << joined(sheet.words);
        EXPECT_DOUBLE_EQ(layout.sheet_height, sheet.height) << joined(sheet.words);
    }
}

TEST(PdfLayout, FaceFollowsBoldItalicAndProportionalWords) {
    const PdfLayout plain = pdf_layout(settings_with({}));
    EXPECT_FALSE(plain.bold || plain.italic || plain.proportional);
    EXPECT_TRUE(pdf_layout(settings_with({"/DARK"})).bold);
    const PdfLayout italic = pdf_layout(settings_with({"/CPIPI"}));
    EXPECT_TRUE(italic.italic && italic.proportional);
    EXPECT_TRUE(pdf_layout(settings_with({"/CPIPQ"})).proportional);
    // The printer scales its fixed-pitch font with the pitch.
    EXPECT_NEAR(pdf_layout(settings_with({"/CPI10"})).font_size, 12.0, 0.01);
    EXPECT_NEAR(pdf_layout(settings_with({"/CPI16"})).font_size, 7.27, 0.01);
    EXPECT_NEAR(pdf_layout(settings_with({"/CPI20", "/S"})).font_size, 6.0, 0.01);
}

}  // namespace
}  // namespace jetlist::printer
