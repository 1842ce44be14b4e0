/*
 * Checks the object layer under a PDF document byte by byte. Object numbers are reserved first,
 * the bodies are written in whatever order suits the caller, and finish adds the cross-reference
 * table and trailer that lead back to them. Each test ends the stream's scope before it looks at
 * the output.
 */
#include "pdf/pdf_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

// A file of two objects written out of order, on a stream nobody set to binary: the line
// ends stay LF, so the cross-reference offsets are where the objects begin.
TEST(PdfFile, ObjectsAndTheirCrossReferenceTableAreWrittenWhole) {
    std::shared_ptr<testing::MemoryFile> file;
    {
        runtime::TextStream stream = testing::writing_stream(file);
        PdfFile pdf(stream);
        const int32_t catalog = pdf.reserve();
        const int32_t info = pdf.reserve();
        // The header is 15 bytes, so object 2 begins at 15. It takes 19 bytes, which puts object 1
        // at 34, and that one's 26 bytes put the table at 60. The table lists the objects by
        // number, hence 34 before 15.
        pdf.write_object(info, "(b)");
        pdf.write_object(catalog, "<< /A 1 >>");
        EXPECT_TRUE(pdf.finish(catalog, info));
        EXPECT_TRUE(stream.close());
    }
    EXPECT_EQ(file->output,
              "%PDF-1.4\n%\xc2\xb5\xc2\xb6\n"
              "2 0 obj\n(b)\nendobj\n"
              "1 0 obj\n<< /A 1 >>\nendobj\n"
              "xref\n0 3\n0000000000 65535 f \n0000000034 00000 n \n0000000015 00000 n \n"
              "trailer\n<< /Size 3 /Root 1 0 R /Info 2 0 R >>\nstartxref\n60\n%%EOF\n");
}

TEST(PdfFile, AStreamObjectCarriesItsLengthFilterAndEntries) {
    std::shared_ptr<testing::MemoryFile> file;
    {
        runtime::TextStream stream = testing::writing_stream(file);
        PdfFile pdf(stream);
        const int32_t data = pdf.reserve();
        // A number that is reserved but has no object written makes finish return false.
        const int32_t unwritten = pdf.reserve();
        pdf.write_stream(data, "/Length1 5", "hello");
        EXPECT_FALSE(pdf.finish(data, unwritten));
        EXPECT_TRUE(stream.close());
    }
    const std::string head = "1 0 obj\n<< /Length ";
    const std::size_t at = file->output.find(head);
    ASSERT_NE(at, std::string::npos) << file->output;
    const std::string rest = file->output.substr(at + head.size());
    // stoul stops at the space after the digits. The length is read back rather than pinned, as it
    // depends on the compressor.
    const std::size_t length = std::stoul(rest);
    const std::string dictionary_end = " /Filter /FlateDecode /Length1 5>>\nstream\n";
    EXPECT_EQ(rest.substr(std::to_string(length).size(), dictionary_end.size()), dictionary_end);
    // The digits, the rest of the dictionary and the data itself are skipped, so a wrong length
    // would miss the closing keywords.
    const std::size_t data_end = std::to_string(length).size() + dictionary_end.size() + length;
    EXPECT_EQ(rest.substr(data_end, 18), "\nendstream\nendobj\n");
}

}  // namespace
}  // namespace jetlist::printer
