#include "listing/text_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

// The escapes written in front of each file of a run, the files in the encodings given.
TEST(TextForm, TheStartOfAFileDecidesItsEncodingWhenNoWordDoes) {
    using enum TextEncoding;
    EXPECT_EQ(file_encoding(automatic, "caf\xc3\xa9"), utf8);
    EXPECT_EQ(file_encoding(automatic, "plain ascii"), eight_bit);
    EXPECT_EQ(file_encoding(automatic, "caf\xe9 \xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(eight_bit, "caf\xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(unicode, "x"), unicode);
}

}  // namespace
}  // namespace jetlist::printer
