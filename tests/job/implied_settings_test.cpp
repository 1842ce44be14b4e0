// What the words say together: an output file named "*.pdf" gets a PDF unless a page-language
// word chose, and a PDF without a paper word takes the system's paper.
#include "job/implied_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "job/system_paper.h"
#include "support/memory_run_io.h"

namespace jetlist {
namespace {

using testing::MemoryRunIo;

TEST(ImpliedSettings, AnOutputFileNamedPdfGetsAPdfUnlessALanguageWasChosen) {
    const struct {
        std::optional<std::string> output_file;
        bool language_chosen;
        PageLanguage chosen;
        PageLanguage settled;
    } cases[] = {
        {"out.pdf", false, PageLanguage::pcl, PageLanguage::pdf},
        {"dir/Out.PDF", false, PageLanguage::pcl, PageLanguage::pdf},
        {"out.pdf", true, PageLanguage::pcl, PageLanguage::pcl},
        {"out.pcl", true, PageLanguage::pdf, PageLanguage::pdf},
        {"out.pcl", false, PageLanguage::pcl, PageLanguage::pcl},
        {"out.pdf.txt", false, PageLanguage::pcl, PageLanguage::pcl},
        {"pdf", false, PageLanguage::pcl, PageLanguage::pcl},
        {".pdf", false, PageLanguage::pcl, PageLanguage::pcl},
        {"-", false, PageLanguage::pcl, PageLanguage::pcl},
        {std::nullopt, false, PageLanguage::pcl, PageLanguage::pcl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output_file.value_or("(no /O)") + (c.language_chosen ? " chosen" : ""));
        MemoryRunIo io;
        JobSettings settings;
        settings.output_file = c.output_file;
        settings.page_language_chosen = c.language_chosen;
        settings.page_language = c.chosen;
        settle_implied_settings(settings, io);
        EXPECT_EQ(settings.page_language, c.settled);
    }
}

TEST(ImpliedSettings, OnlyAPdfWithoutAPaperWordTakesTheSystemsPaper) {
    const struct {
        const char* name;
        PageLanguage language;
        bool paper_chosen;
        Paper paper;
        Paper settled;
    } cases[] = {
        {"a PDF", PageLanguage::pdf, false, Paper::letter, Paper::a4},
        {"a PDF with /PL", PageLanguage::pdf, true, Paper::legal, Paper::legal},
        {"a PCL job", PageLanguage::pcl, false, Paper::letter, Paper::letter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRunIo io;
        io.set_environment(std::string(kPaperSizeVariable), "a4");
        JobSettings settings;
        settings.page_language = c.language;
        settings.paper_chosen = c.paper_chosen;
        settings.paper = c.paper;
        settle_implied_settings(settings, io);
        EXPECT_EQ(settings.paper, c.settled);
    }
}

}  // namespace
}  // namespace jetlist
