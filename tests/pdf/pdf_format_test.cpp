#include "pdf/pdf_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace jetlist::printer {
namespace {

TEST(PdfFormat, PlaceholdersTakeTheValuesInTheirOrder) {
    const std::string name = "F1.2";
    EXPECT_EQ(pdf_format("<< /Parent %d 0 R /MediaBox [0 0 %n %n] /Font << /%s 5 0 R >> >>",
                         {3, 612.0, 841.89, name}),
              "<< /Parent 3 0 R /MediaBox [0 0 612 841.89] /Font << /F1.2 5 0 R >> >>");
    EXPECT_EQ(pdf_format("%d %d %d", {int64_t{-7}, uint32_t{65535}, std::size_t{0}}), "-7 65535 0");
    // Numbers keep at most three decimals, without trailing zeros.
    EXPECT_EQ(pdf_format("%n %n %n %n %n", {0.5, -1.25, 2.0004, 2.0005, -0.0004}),
              "0.5 -1.25 2 2.001 0");
    // Any other "%" stands as it is, and a placeholder without a value too.
    EXPECT_EQ(pdf_format("startxref\n%d\n%%EOF\n", {60}), "startxref\n60\n%%EOF\n");
    EXPECT_EQ(pdf_format("%PDF %x %d %s%", {1}), "%PDF %x 1 %s%");
}

TEST(PdfFormat, AppendingKeepsWhatWasThere) {
    std::string out = "[";
    append_pdf(out, "%d 0 R ", {4});
    append_pdf(out, "%d 0 R ", {6});
    EXPECT_EQ(out, "[4 0 R 6 0 R ");
}

}  // namespace
}  // namespace jetlist::printer
