// The built program with /TOC: the contents come first and send the reader to the page where
// each file begins, as the document's own outline does; in PCL with four pages a sheet and
// manual duplex too.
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

using testing::PdfBookmark;
using testing::TempDir;

TEST(ContentsEndToEnd, EachFilesPageIsWhereTheOutlineSendsTheReader) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    TempDir dir;
    dir.write("a.txt", testing::counted_lines(70));
    dir.write("b.txt", testing::counted_lines(3));
    dir.write("c.txt", testing::counted_lines(200));
    for (const std::vector<std::string>& layout :
         std::vector<std::vector<std::string>>{{}, {"/M2"}, {"/M4"}}) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        std::vector<std::string> words = {"/PDF", "/TOC", "/Oall.pdf"};
        words.insert(words.end(), layout.begin(), layout.end());
        words.insert(words.end(), {"a.txt", "b.txt", "c.txt"});
        const testing::BinaryResult result = testing::run_binary(dir.path(), words);
        ASSERT_EQ(result.status, 0) << result.standard_error;
        const std::vector<testing::PdfPage> pages = testing::read_pdf(dir.file("all.pdf"));
        ASSERT_FALSE(pages.empty());
        // The contents: a header and a line a file, the file's page last.
        const std::vector<std::string> contents = testing::pdf_lines(pages[0], 0, pages[0].width);
        ASSERT_EQ(contents.size(), 4U) << ::testing::PrintToString(contents);
        EXPECT_TRUE(contents[0].starts_with("File: Contents ")) << contents[0];
        std::vector<PdfBookmark> from_contents = {{"Contents", 1}};
        for (std::size_t i = 1; i < contents.size(); ++i) {
            const std::string& line = contents[i];
            const std::string name = line.substr(line.find(' ') + 1, 5);
            from_contents.push_back({name, std::stoi(line.substr(line.rfind(' ') + 1))});
        }
        EXPECT_EQ(testing::pdf_bookmarks(dir.read("all.pdf")), from_contents);
    }
}

TEST(ContentsEndToEnd, FourUpManualDuplexPrintsTheContentsOnTheFirstSheet) {
    TempDir dir;
    dir.write("a.txt", testing::counted_lines(70));  // three quarters: the second sheet
    dir.write("b.txt", testing::counted_lines(3));   // the third
    const testing::BinaryResult result =
        testing::run_binary(dir.path(), {"/F", "/DU", "/TOC", "/M4", "a.txt", "b.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string odd = dir.read("oddPRN");
    const std::string even = dir.read("evenPRN");
    EXPECT_NE(odd.find("File: Contents"), std::string::npos);
    EXPECT_NE(odd.find("File: b.txt"), std::string::npos);
    EXPECT_EQ(odd.find("File: a.txt"), std::string::npos);
    EXPECT_NE(even.find("File: a.txt"), std::string::npos);
    EXPECT_EQ(even.find("File: Contents"), std::string::npos);
    // The contents send the reader to the sheets' sides as they come from the printer: a
    // quarter's line holds 51 columns.
    const std::string dots(51 - 5 - 1 - 2, '.');
    EXPECT_NE(odd.find("a.txt " + dots + " 2\r\n"), std::string::npos);
    EXPECT_NE(odd.find("b.txt " + dots + " 3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace jetlist
