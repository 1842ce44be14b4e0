#include "pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "listing/page_geometry.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"
#include "support/pdf_tools.h"

namespace jetlist::printer {
namespace {

// The fonts pdffonts lists for the document the writing gives.
std::string fonts_of(const std::function<void(PdfWriter&)>& writing) {
    const JobSettings settings = testing::settings_with({});
    std::shared_ptr<testing::MemoryFile> file;
    runtime::TextStream stream = testing::writing_stream(file);
    PdfWriter writer({stream}, settings, page_geometry(settings), "1998-01-05T09:07:03Z");
    EXPECT_TRUE(writer.begin_job());
    writing(writer);
    EXPECT_TRUE(writer.end_job());
    EXPECT_TRUE(stream.close());
    return testing::pdf_fonts(file->output).value_or("");
}

bool lists(const std::string& fonts, std::string_view face) {
    return std::regex_search(fonts, std::regex("\\+" + std::string(face) + " "));
}

TEST(PdfWriter, EmphasisHoldsUntilTheLineEnds) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is missing";
    const std::string within = fonts_of([](PdfWriter& writer) {
        writer.emphasise({.bold = true});
        writer.write("bold ");
        writer.emphasise({.italic = true});
        writer.write("italic");
        writer.write(" still italic\n");
    });
    EXPECT_TRUE(lists(within, "DejaVuSansMono-Bold")) << within;
    EXPECT_TRUE(lists(within, "DejaVuSansMono-Oblique")) << within;
    EXPECT_FALSE(lists(within, "DejaVuSansMono")) << within;
    // The next line begins plain.
    const std::string after = fonts_of([](PdfWriter& writer) {
        writer.emphasise({.bold = true});
        writer.write("bold\nplain\n");
    });
    EXPECT_TRUE(lists(after, "DejaVuSansMono-Bold")) << after;
    EXPECT_TRUE(lists(after, "DejaVuSansMono")) << after;
}

}  // namespace
}  // namespace jetlist::printer
