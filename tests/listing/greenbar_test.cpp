#include "listing/greenbar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(Greenbar, EveryOtherBandOfBodyLinesIsShadedAndTheLastOneStopsAtThePageEnd) {
    // A band: where its top lies above its first baseline, its height and its width, in
    // 1/7200 inch; none: no shaded band begins on that row.
    const struct {
        std::vector<std::string_view> words;
        int32_t row;
        std::optional<ShadedBand> band;
    } cases[] = {
        // The header's two rows and the first band stay plain; a letter page's logical page
        // is 8 inches wide, and a line at 6 per inch is 1200 units.
        {{}, 0, std::nullopt},
        {{}, 2, std::nullopt},
        {{}, 4, std::nullopt},
        {{}, 5, ShadedBand{900, 3600, 57600}},
        {{}, 6, std::nullopt},
        {{}, 8, std::nullopt},
        {{}, 11, ShadedBand{900, 3600, 57600}},
        {{}, 53, ShadedBand{900, 3600, 57600}},
        // Double spacing: three printed lines and the empty rows after them.
        {{"/D"}, 5, std::nullopt},
        {{"/D"}, 8, ShadedBand{900, 7200, 57600}},
        {{"/D"}, 14, std::nullopt},
        {{"/D"}, 20, ShadedBand{900, 7200, 57600}},
        // At 8 lines per inch a letter page holds 78 rows: the band on row 77 has one.
        {{"/S"}, 77, ShadedBand{675, 900, 57600}},
        {{"/S", "/CPI20"}, 5, ShadedBand{450, 1800, 57600}},
        // Two-up, a half's columns: 80 of the 16.5 pitch, 81 of the proportional font's.
        {{"/M2"}, 5, ShadedBand{900, 3600, 80 * 432}},
        {{"/M2", "/cpip"}, 5, ShadedBand{900, 3600, 81 * 434}},
        // A landscape A4 page.
        {{"/L", "/PA"}, 5, ShadedBand{900, 3600, (84189 - 2 * 59 * 24) / 24 * 24}},
    };
    for (const auto& c : cases) {
        const JobSettings settings = settings_with(c.words);
        const std::optional<ShadedBand> band =
            shaded_band(c.row, settings, page_geometry(settings));
        const std::string label =
            ::testing::PrintToString(c.words) + " row " + std::to_string(c.row);
        ASSERT_EQ(band.has_value(), c.band.has_value()) << label;
        if (!band) continue;
        EXPECT_EQ(band->above_baseline, c.band->above_baseline) << label;
        EXPECT_EQ(band->height, c.band->height) << label;
        EXPECT_EQ(band->width, c.band->width) << label;
    }
}

}  // namespace
}  // namespace jetlist::printer
