#include "listing/paper_table.h"

#include "listing/table_row.h"

namespace jetlist::printer {

namespace {

// Portrait: letter and legal 8.5 inches wide, A4 210 by 297 mm.
constexpr SheetSize kLetter{61200, 79200};
constexpr SheetSize kLegal{61200, 100800};
constexpr SheetSize kA4{59528, 84189};

constexpr int32_t kTwoUpProportionalColumn = 434;

constexpr SheetSize turned(SheetSize sheet) {
    return {sheet.height, sheet.width};
}

// The margins are a quarter inch portrait and 0.2 inch landscape on the US papers; on A4,
// 71 and 59 dots.
constexpr std::array<PaperFacts, 6> kPapers{{
    {Paper::letter, Orientation::portrait, kLetter, 75, 700, {59, 78, 117}},
    {Paper::letter, Orientation::landscape, turned(kLetter), 60, 925, {44, 59, 89}},
    {Paper::legal, Orientation::portrait, kLegal, 75, 700, {77, 102, 153}},
    {Paper::legal, Orientation::landscape, turned(kLegal), 60, 1225, {44, 59, 89}},
    {Paper::a4, Orientation::portrait, kA4, 71, 675, {63, 83, 125}},
    {Paper::a4, Orientation::landscape, turned(kA4), 59, 994, {41, 57, 78}},
}};

constexpr std::array<PitchFacts, 7> kPitches{{
    {Pitch::cpi_10, 100, 95, 720, 1200},
    {Pitch::cpi_12, 120, 115, 600, 1000},
    {Pitch::cpi_16_5, 165, 165, 432, 727},
    {Pitch::cpi_20, 200, 200, 360, 600},
    {Pitch::proportional, 166, 166, 360, 1000},
    // The printer keeps the second pitch, 16.5; lines are cut at the first.
    {Pitch::cpi_12_then_16_5, 165, 115, 432, 727},
    // No pitch is sent: the printer's own 10-pitch font. The test layout has its own width.
    {Pitch::test_layout, 0, 95, 720, 1200},
}};

}  // namespace

const PaperFacts& paper_facts(const JobSettings& settings) {
    const Orientation orientation =
        sheet_landscape(settings) ? Orientation::landscape : Orientation::portrait;
    for (const PaperFacts& paper : kPapers) {
        if (paper.paper == settings.paper && paper.orientation == orientation) return paper;
    }
    return kPapers.front();
}

const PitchFacts& pitch_facts(Pitch pitch) {
    return row_for(kPitches, &PitchFacts::pitch, pitch);
}

int32_t column_units(const JobSettings& settings) {
    if (settings.pitch == Pitch::proportional && pages_share_sheet(settings)) {
        return kTwoUpProportionalColumn;
    }
    return pitch_facts(settings.pitch).column;
}

}  // namespace jetlist::printer
