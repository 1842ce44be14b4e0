/*
 * Turns listing option words into settings, asks for their paper facts, and checks the logical
 * page width in dots and the sheet's size in points against a table.
 */
#include "listing/paper_table.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(PaperTable, TheLogicalPageIsTheSheetLessItsMargins) {
    // The printer's own widths in dots, and the sheet in points as it lies.
    const struct {
        std::vector<std::string_view> words;
        // With no words, 612 points are 2550 dots at 300 to the inch, 150 more than the logical
        // 2400.
        int32_t logical_dots;
        // /L or /M2 alone lays the sheet on its side, but /L with /M4 leaves it upright.
        double width;
        double height;
    } rows[] = {
        {{}, 2400, 612, 792},
        {{"/L"}, 3180, 792, 612},
        {{"/M2"}, 3180, 792, 612},
        {{"/PL"}, 2400, 612, 1008},
        {{"/PL", "/L"}, 4080, 1008, 612},
        {{"/PA"}, 2338, 595.28, 841.89},
        {{"/PA", "/M2"}, 3389, 841.89, 595.28},
        {{"/L", "/M4"}, 2400, 612, 792},
        {{"/PA", "/L", "/M4"}, 2338, 595.28, 841.89},
    };
    for (const auto& row : rows) {
        const PaperFacts& paper = paper_facts(settings_with(row.words));
        EXPECT_EQ(logical_page_dots(paper), row.logical_dots) << "row " << (&row - rows);
        EXPECT_DOUBLE_EQ(paper.sheet.width / kUnitsPerPoint, row.width) << "row " << (&row - rows);
        EXPECT_DOUBLE_EQ(paper.sheet.height / kUnitsPerPoint, row.height)
            << "row " << (&row - rows);
    }
}

}  // namespace
}  // namespace jetlist::printer
