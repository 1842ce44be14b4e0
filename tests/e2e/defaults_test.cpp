// What a run does when the words leave it open: a PDF for an output file named so, and the
// system's paper for a PDF.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::crlf;
using testing::run_binary;
using testing::TempDir;

constexpr std::string_view kText = "alpha\n\tbeta\n";

// The output file after a run of those words on a.txt.
std::string output_file_of(const std::vector<std::string>& words, const std::string& file,
                           const std::map<std::string, std::string>& variables = {}) {
    TempDir dir;
    dir.write("a.txt", std::string(kText));
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    for (const auto& [name, value] : variables) environment[name] = value;
    std::vector<std::string> all = words;
    all.emplace_back("a.txt");
    const BinaryResult result = run_binary(dir.path(), all, environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    return dir.exists(file) ? dir.read(file) : "";
}

TEST(Defaults, AnOutputFileNamedPdfGetsAPdfUnlessTheWordsChooseOtherwise) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf");
    testing::expect_valid_pdf(pdf);
    const std::string pcl = testing::test_file_listing("a.txt", std::string(kText));
    const struct {
        std::vector<std::string> words;
        std::string file;
        std::string expected;
    } cases[] = {
        {{"/Oout.pdf"}, "out.pdf", pdf},
        {{"/Oout.PDF"}, "out.PDF", pdf},
        {{"/Oout.pcl"}, "out.pcl", pcl},
        {{"/Oout.pdf.txt"}, "out.pdf.txt", pcl},
        // The later destination word decides, and with it what the job is.
        {{"/Oout.pdf", "/F"}, "testPRN", pcl},
        {{"/F", "/Oout.pdf"}, "out.pdf", pdf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        EXPECT_EQ(output_file_of(c.words, c.file), c.expected);
    }
}

TEST(Defaults, APdfWithoutAPaperWordTakesTheSystemsPaperAndPclKeepsItsBytes) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string letter = output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf");
    const std::string a4 = output_file_of({"/PDF", "/PA", "/Oout.pdf"}, "out.pdf");
    const std::string legal = output_file_of({"/PDF", "/PL", "/Oout.pdf"}, "out.pdf");
    ASSERT_NE(a4, letter);
    const struct {
        std::string papersize;
        std::vector<std::string> words;
        std::string expected;
    } cases[] = {
        {"a4", {}, a4},     {"A4", {}, a4},         {"legal", {}, legal},   {"Letter", {}, letter},
        {"b5", {}, letter}, {"a4", {"/PL"}, legal}, {"legal", {"/PA"}, a4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.papersize + " " + ::testing::PrintToString(c.words));
        std::vector<std::string> words = {"/PDF", "/Oout.pdf"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(output_file_of(words, "out.pdf", {{"PAPERSIZE", c.papersize}}), c.expected);
    }
    TempDir file;
    file.write("a4.pdf", output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf", {{"PAPERSIZE", "a4"}}));
    const std::vector<testing::PdfPage> pages = testing::read_pdf(file.file("a4.pdf"));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(pages[0].width, 595.3, 0.5);
    EXPECT_NEAR(pages[0].height, 841.9, 0.5);

    EXPECT_EQ(output_file_of({"/Oout.pcl"}, "out.pcl", {{"PAPERSIZE", "a4"}}),
              testing::test_file_listing("a.txt", std::string(kText)));
}

}  // namespace
}  // namespace jetlist
