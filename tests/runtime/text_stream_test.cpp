#include "runtime/text_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/memory_channel.h"
#include "support/temp_dir.h"

namespace jetlist::runtime {
namespace {

using testing::MemoryFile;
using testing::reading_stream;
using testing::writing_stream;

std::string written(const std::vector<std::string_view>& writes) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    for (std::string_view text : writes) write_text(stream, text);
    EXPECT_EQ(close_stream(stream), 0);
    return channel->output;
}

TEST(TextStreamWrite, LineEndsGoOutAsCrLfAndEverythingElseUnchanged) {
    EXPECT_EQ(written({"A\nB\n"}), "A\r\nB\r\n");
    EXPECT_EQ(written({"A\r\nB"}), "A\r\r\nB");  // the program's own CR stays
    EXPECT_EQ(written({"\f"}), "\f");
    EXPECT_EQ(written({"\x1b&l0S"}), "\x1b&l0S");
    EXPECT_EQ(written({"\n\r"}), "\r\n\r");
    EXPECT_EQ(written({std::string_view("a\0b\a", 4)}), std::string("a\0b\a", 4));
}

TEST(TextStreamWrite, LongTextsCrossTheBufferWhole) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line\n";
    std::string expected;
    for (int i = 0; i < 40000; ++i) expected += "line\r\n";
    EXPECT_EQ(written({text}), expected);
}

TEST(TextStreamWrite, BufferingDecidesWhenBytesMove) {
    std::shared_ptr<MemoryFile> channel;
    TextStream full = writing_stream(channel);
    write_text(full, "a\nb");
    EXPECT_EQ(channel->output, "");  // a file collects until flushed
    EXPECT_TRUE(flush_stream(full));
    EXPECT_EQ(channel->output, "a\r\nb");

    TextStream line = writing_stream(channel);
    line.buffering = Buffering::line;
    write_text(line, "ab");
    EXPECT_EQ(channel->output, "");
    write_text(line, "c\r");
    EXPECT_EQ(channel->output, "abc\r");

    TextStream none = writing_stream(channel);
    none.buffering = Buffering::none;
    write_text(none, "x");
    EXPECT_EQ(channel->output, "x");
}

TEST(TextStreamWrite, AFailedHandOverIsReportedByFlushAndCloseAndDropsTheRest) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    write_text(stream, "first");
    channel->fail_writes = true;
    EXPECT_FALSE(flush_stream(stream));
    channel->fail_writes = false;
    write_text(stream, "second");
    EXPECT_EQ(close_stream(stream), -1);
    EXPECT_EQ(channel->output, "");
}

// Every read_line result in turn (a nullopt for "none"), with the end-of-file flag after it.
struct Read {
    std::optional<std::string> line;
    bool end_of_file;
    bool operator==(const Read&) const = default;
};

std::vector<Read> read_all(const std::string& bytes, std::size_t limit, std::size_t piece) {
    TextStream stream = reading_stream(bytes, piece);
    std::vector<Read> reads;
    std::string line = "untouched";
    for (int i = 0; i < 10; ++i) {
        const bool got = read_line(stream, line, limit);
        reads.push_back({got ? std::optional(line) : std::nullopt, at_end_of_file(stream)});
        if (!got) {
            EXPECT_EQ(line, reads.size() > 1 ? *reads[reads.size() - 2].line : "untouched")
                << "a read that gives none leaves the destination as it was";
            break;
        }
    }
    return reads;
}

TEST(TextStreamRead, LinesCrAndEndMarkerAndTheMomentTheDataEnds) {
    struct Case {
        std::string bytes;
        std::size_t limit;
        std::vector<Read> expected;
    };
    const std::vector<Case> cases = {
        {"A\r\nB\r\n", 512, {{"A\n", false}, {"B\n", false}, {std::nullopt, true}}},
        {"A\r\nB", 512, {{"A\n", false}, {"B", true}, {std::nullopt, true}}},
        {"A\rB\r\n", 512, {{"AB\n", false}, {std::nullopt, true}}},
        {"A\r\n\x1a more", 512, {{"A\n", false}, {std::nullopt, true}}},
        {"", 512, {{std::nullopt, true}}},
        {"\x1a"
         "text\n",
         512,
         {{std::nullopt, true}}},
        {"\r\r\r", 512, {{std::nullopt, true}}},
        {"0123456789\n",
         5,
         {{"0123", false}, {"4567", false}, {"89\n", false}, {std::nullopt, true}}},
        {"0123\n", 5, {{"0123", false}, {"\n", false}, {std::nullopt, true}}},
        {std::string("a\0b\n", 4), 512, {{std::string("a\0b\n", 4), false}, {std::nullopt, true}}},
    };
    for (const Case& c : cases) {
        // The same bytes arriving one at a time, or all at once, read the same.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            EXPECT_EQ(read_all(c.bytes, c.limit, piece), c.expected)
                << "bytes " << ::testing::PrintToString(c.bytes) << " limit " << c.limit
                << " piece " << piece;
        }
    }
}

TEST(TextStreamRead, ReadCharAndReadErrors) {
    TextStream stream = reading_stream("a\r\nb");
    EXPECT_EQ(read_char(stream), 'a');
    EXPECT_EQ(read_char(stream), '\n');
    EXPECT_EQ(read_char(stream), 'b');
    EXPECT_FALSE(at_end_of_file(stream));
    EXPECT_EQ(read_char(stream), -1);
    EXPECT_TRUE(at_end_of_file(stream));

    std::shared_ptr<MemoryFile> channel;
    TextStream failing = reading_stream("text\n", 1 << 20, &channel);
    channel->fail_reads = true;
    std::string line;
    EXPECT_FALSE(read_line(failing, line, 512));
    EXPECT_TRUE(failing.in_error);
    EXPECT_EQ(close_stream(failing), -1);
}

TEST(TextStreamOpen, ModesOnRealFiles) {
    testing::TempDir dir;
    platform::OpenedDestinations log;
    EXPECT_FALSE(open_stream(dir.file("missing"), platform::OpenMode::read, log));
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_FALSE(open_stream(dir.path(), platform::OpenMode::read, log)) << "a directory";

    auto append = open_stream(dir.file("log"), platform::OpenMode::append, log);
    ASSERT_TRUE(append);
    write_text(*append, "one\n");
    EXPECT_EQ(close_stream(*append), 0);
    append = open_stream(dir.file("log"), platform::OpenMode::append, log);
    write_text(*append, "two\n");
    EXPECT_EQ(close_stream(*append), 0);
    EXPECT_EQ(dir.read("log"), "one\r\ntwo\r\n");

    auto replace = open_stream(dir.file("log"), platform::OpenMode::write, log);
    write_text(*replace, "new");
    EXPECT_EQ(close_stream(*replace), 0);
    EXPECT_EQ(dir.read("log"), "new");
}

TEST(TextStreamOpen, AStreamLeftOpenLosesNothing) {
    testing::TempDir dir;
    platform::OpenedDestinations log;
    {
        auto stream = open_stream(dir.file("out"), platform::OpenMode::write, log);
        write_text(*stream, "kept\n");
    }
    EXPECT_EQ(dir.read("out"), "kept\r\n");
}

}  // namespace
}  // namespace jetlist::runtime
