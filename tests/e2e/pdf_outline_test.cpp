// A PDF's outline and title (/PDF): a bookmark per listed file, read back with qpdf and
// pdfinfo.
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
using testing::PdfBookmark;
using testing::run_binary;
using testing::TempDir;

std::string info_title(const std::string& pdf) {
    const std::string info = testing::pdf_info(pdf).value_or("");
    const std::size_t title = info.find("Title:");
    if (title == std::string::npos) return "";
    const std::size_t value = info.find_first_not_of(' ', title + 6);
    return info.substr(value, info.find('\n', value) - value);
}

class PdfOutlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::pdf_tools_installed()) {
            GTEST_SKIP() << "pdftotext, pdfinfo or pdffonts is missing (Debian package "
                            "poppler-utils)";
        }
    }
};

TEST_F(PdfOutlineTest, EveryFileHasABookmarkToItsFirstPageNamedAsItsHeaderNamesIt) {
    TempDir dir;
    dir.write("a.txt", testing::counted_lines(70));  // two pages
    const std::string parenthesised = "(b)\\c.txt";
    const std::string accented = "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad.txt";  // "été 中.txt"
    dir.write(parenthesised, testing::counted_lines(3));
    dir.write(accented, testing::counted_lines(3));
    dir.write("input", testing::counted_lines(3));
    const BinaryResult result = testing::run_binary_reading(
        dir.path(), {"/PDF", "/Oall.pdf", "a.txt", parenthesised, "-", accented},
        dir.file("input"));
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string pdf = dir.read("all.pdf");
    EXPECT_EQ(
        testing::pdf_bookmarks(pdf),
        (std::vector<PdfBookmark>{{"a.txt", 1}, {parenthesised, 3}, {"stdin", 4}, {accented, 5}}));
    // The title bar names the first file and how many follow; the outline shows beside the
    // pages.
    EXPECT_EQ(info_title(pdf), "a.txt and 3 more");
    EXPECT_NE(testing::pdf_uncompressed(pdf).value_or("").find("/PageMode /UseOutlines"),
              std::string::npos);
}

TEST_F(PdfOutlineTest, OneFileIsTheTitleAndTwoUpAndManualDuplexSheetsKeepTheirBookmarks) {
    TempDir dir;
    // A control byte shows in caret form, as in the header.
    const std::string escaped = "x\x1by.txt";
    dir.write(escaped, testing::counted_lines(3));
    ASSERT_EQ(run_binary(dir.path(), {"/PDF", "/Oone.pdf", "--", escaped}).status, 0);
    const std::string one = dir.read("one.pdf");
    EXPECT_EQ(testing::pdf_bookmarks(one), (std::vector<PdfBookmark>{{"x^[y.txt", 1}}));
    EXPECT_EQ(info_title(one), "x^[y.txt");
    EXPECT_EQ(testing::pdf_uncompressed(one).value_or("").find("/PageMode"), std::string::npos);

    // Two-up, each file begins on a sheet of its own: three pages on two sheets.
    dir.write("a.txt", testing::counted_lines(50));
    dir.write("b.txt", testing::counted_lines(3));
    ASSERT_EQ(run_binary(dir.path(), {"/PDF", "/M2", "/Otwo.pdf", "a.txt", "b.txt"}).status, 0);
    EXPECT_EQ(testing::pdf_bookmarks(dir.read("two.pdf")),
              (std::vector<PdfBookmark>{{"a.txt", 1}, {"b.txt", 2}}));

    // Manual duplex: a file's bookmark is in the document that holds its first sheet.
    dir.write("c.txt", testing::counted_lines(3));
    std::map<std::string, std::string> printer = testing::fixed_environment(dir.path());
    printer["JETLIST_PRN"] = "|cat >> prn.out";
    const BinaryResult duplex =
        testing::run_binary(dir.path(), {"/PDF", "/DU", "a.txt", "b.txt", "c.txt"}, printer);
    ASSERT_EQ(duplex.status, 0) << duplex.standard_error;
    // One sheet each: a.txt and c.txt on the odd sheets, b.txt on the even one.
    EXPECT_EQ(testing::pdf_bookmarks(dir.read("oddPRN")),
              (std::vector<PdfBookmark>{{"a.txt", 1}, {"c.txt", 2}}));
    EXPECT_EQ(testing::pdf_bookmarks(dir.read("evenPRN")),
              (std::vector<PdfBookmark>{{"b.txt", 1}}));
    EXPECT_EQ(info_title(dir.read("evenPRN")), "a.txt and 2 more");
}

}  // namespace
}  // namespace jetlist
