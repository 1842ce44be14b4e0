/*
 * Checks TextStream, which stands between the program's text lines and a channel of bytes: text
 * mode writes a line end as CR LF and drops CRs on reading, binary mode leaves bytes alone. Most
 * tests run it over a MemoryFile shared with the test, which can look at the bytes handed over,
 * cut the input into small reads or make the channel fail. Output is compared after a flush or
 * close, unless the moment of the hand-over is itself the point. The tests on opening streams use
 * real files in a temporary directory.
 */
#include "runtime/text_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/memory_channel.h"
#include "support/temp_dir.h"

namespace jetlist::runtime {
namespace {

using testing::MemoryFile;
using testing::reading_stream;
using testing::writing_stream;

// Gives what reaches the channel when the texts are written in turn to one text-mode stream. The
// close has to come before the output is looked at, since a fully buffered stream holds its bytes
// until then.
std::string written(const std::vector<std::string_view>& writes) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    for (std::string_view text : writes) stream.write(text);
    EXPECT_TRUE(stream.close());
    return channel->output;
}

// A CR is put in front of each LF without a look at the neighbouring bytes, so "\n\r" becomes
// "\r\n\r" and an existing CR LF gains a second CR.
TEST(TextStreamWrite, LineEndsGoOutAsCrLfAndEverythingElseUnchanged) {
    EXPECT_EQ(written({"A\nB\n"}), "A\r\nB\r\n");
    EXPECT_EQ(written({"A\r\nB"}), "A\r\r\nB");  // the program's own CR stays
    EXPECT_EQ(written({"\f"}), "\f");
    EXPECT_EQ(written({"\x1b&l0S"}), "\x1b&l0S");
    EXPECT_EQ(written({"\n\r"}), "\r\n\r");
    // The length is given because a NUL would end the literal early: the four bytes are a, NUL, b
    // and BEL.
    EXPECT_EQ(written({std::string_view("a\0b\a", 4)}), std::string("a\0b\a", 4));
}

TEST(TextStreamBinary, BytesGoOutAndComeInAsTheyAre) {
    // Holds what text mode would alter: bare LFs, CRs, and a Ctrl-Z as the last byte, which a text
    // reading takes for the end marker. The size less one keeps the inner NUL and leaves out the
    // literal's terminator.
    constexpr char kDocument[] = "%PDF\n\r\n\x1a\0stream\r\x1a";
    const std::string bytes(kDocument, sizeof kDocument - 1);
    std::shared_ptr<MemoryFile> channel;
    TextStream out = writing_stream(channel);
    out.set_binary();
    out.write(bytes);
    EXPECT_TRUE(out.close());
    EXPECT_EQ(channel->output, bytes);

    // Reads of three bytes bring "%PD", "F\n\r", "\n\x1a\0" and so on, so the CR LF pair is split
    // between two refills.
    TextStream in = reading_stream(bytes, 3);
    in.set_binary();
    std::string read;
    std::string piece;
    while (in.read_line(piece, 512)) read += piece;
    EXPECT_EQ(read, bytes);
}

// A printed line goes out as its three writes would put it, on every kind of stream, across the
// buffer's end too; a line-buffered stream hands it over at once.
TEST(TextStreamWrite, ALineGoesOutAsItsThreeWritesWould) {
    // Each pair is the start and the rest of a line. Line ends inside either part must be
    // translated too, not just the one that write_line adds.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"   1      ", "text"}, {"", ""}, {"    +     ", "a\nb"}, {"a\n", "b"}};
    const std::string long_text(kStreamBufferSize / 2, 'x');
    for (const Buffering buffering : {Buffering::full, Buffering::line, Buffering::none}) {
        for (const bool binary : {false, true}) {
            std::shared_ptr<MemoryFile> as_line;
            std::shared_ptr<MemoryFile> as_writes;
            TextStream one = writing_stream(as_line);
            TextStream three = writing_stream(as_writes);
            for (TextStream* stream : {&one, &three}) {
                stream->set_buffering(buffering);
                if (binary) stream->set_binary();
            }
            const auto write_both = [&](const std::string& start, const std::string& rest) {
                one.write_line(start, rest);
                three.write(start);
                three.write(rest);
                three.write("\n");
            };
            // One round is 34 bytes in binary and 40 in text mode, with six line ends, so 5000
            // rounds make 170,000 or 200,000 bytes. That is more than the buffer holds, so its end
            // is met in the middle of the run.
            for (int repeat = 0; repeat < 5000; ++repeat) {
                for (const auto& [start, rest] : lines) write_both(start, rest);
            }
            // A rest of half a buffer tries the case where one part of the line is large against
            // the room left.
            write_both("p", long_text);
            // With full buffering the two streams may hold back different amounts at this moment,
            // so their outputs are compared only after both are closed.
            if (buffering != Buffering::full) {
                EXPECT_EQ(as_line->output, as_writes->output);
            }
            EXPECT_TRUE(one.close());
            EXPECT_TRUE(three.close());
            EXPECT_EQ(as_line->output, as_writes->output)
                << "buffering " << static_cast<int>(buffering) << " binary " << binary;
            // Equal outputs could still be equally wrong, so one known line end is looked for as
            // well.
            EXPECT_NE(as_line->output.find(binary ? "text\n" : "text\r\n"), std::string::npos);
        }
    }
}

TEST(TextStreamWrite, LongTextsCrossTheBufferWhole) {
    std::string text;
    // One write of 200,000 bytes that grows to 240,000, as each five-byte line gains a CR.
    for (int i = 0; i < 40000; ++i) text += "line\n";
    std::string expected;
    for (int i = 0; i < 40000; ++i) expected += "line\r\n";
    EXPECT_EQ(written({text}), expected);
}

TEST(TextStreamWrite, BufferingDecidesWhenBytesMove) {
    std::shared_ptr<MemoryFile> channel;
    TextStream full = writing_stream(channel);
    full.write("a\nb");
    EXPECT_EQ(channel->output, "");  // a file collects until flushed
    EXPECT_TRUE(full.flush());
    EXPECT_EQ(channel->output, "a\r\nb");

    // Each call of writing_stream points channel at a new file, so the output is empty again for
    // the next kind of buffering.
    TextStream line = writing_stream(channel);
    line.set_buffering(Buffering::line);
    line.write("ab");
    EXPECT_EQ(channel->output, "");
    // A CR alone is enough to make a line-buffered stream hand over what it holds, here together
    // with the "ab" held from before. No LF is added to it.
    line.write("c\r");
    EXPECT_EQ(channel->output, "abc\r");

    TextStream none = writing_stream(channel);
    none.set_buffering(Buffering::none);
    none.write("x");
    EXPECT_EQ(channel->output, "x");
}

TEST(TextStreamWrite, AFailedHandOverIsReportedByFlushAndCloseAndDropsTheRest) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    stream.write("first");
    // The text is already in the buffer when the channel begins to fail, so the failure first
    // shows at the flush.
    channel->fail_writes = true;
    EXPECT_FALSE(stream.flush());
    // The channel works again, but the stream stays failed: "first" is not tried a second time,
    // "second" is dropped, and close still reports the failure.
    channel->fail_writes = false;
    stream.write("second");
    EXPECT_FALSE(stream.close());
    EXPECT_EQ(channel->output, "");
}

// The first failure is kept, named by the stream: a later one does not replace it.
TEST(TextStreamFailure, SaysWhatFailedFirstNamedByTheStream) {
    using platform::Action;
    using platform::Failure;
    // The wording for an error number depends on the system, so the expected reason is asked of it
    // instead of spelled out.
    const std::string io_error = std::strerror(EIO);
    // Gives a stream with a known name over a new file, and hands that file back through the
    // parameter so that the test can make it fail later. The input text serves the reading case.
    const auto named = [](std::shared_ptr<MemoryFile>& file, platform::OpenMode mode) {
        file = std::make_shared<MemoryFile>();
        file->input = "text\n";
        return TextStream(std::make_unique<testing::MemoryChannel>(file), mode, "job.pcl");
    };
    std::shared_ptr<MemoryFile> file;

    TextStream written = named(file, platform::OpenMode::write);
    EXPECT_EQ(written.failure(), std::nullopt);
    written.write("a\n");
    file->fail_writes = true;
    EXPECT_FALSE(written.flush());
    EXPECT_FALSE(written.close());
    // A write after the close is a failure of its own, as the next stream shows, but here it must
    // not replace the I/O error kept from the flush.
    written.write("late");
    EXPECT_EQ(written.failure(), (Failure{Action::write, "job.pcl", io_error}));

    TextStream closed = named(file, platform::OpenMode::write);
    EXPECT_TRUE(closed.close());
    closed.write("late");
    EXPECT_EQ(closed.failure(), (Failure{Action::write, "job.pcl", "the stream is closed"}));

    TextStream read = named(file, platform::OpenMode::read);
    file->fail_reads = true;
    std::string line;
    EXPECT_FALSE(read.read_line(line, 512));
    EXPECT_EQ(read.failure(), (Failure{Action::read, "job.pcl", io_error}));
}

// A moved-from stream has no channel to reach: its writes are lost and marked as failed, and a
// read leaves the destination alone. The stream moved to goes on working until it is closed, and a
// write after that fails without reaching the output.
TEST(TextStreamWrite, AClosedOrMovedFromStreamFailsItsWritesAndReturns) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    TextStream moved_to = std::move(stream);
    stream.write("lost\n");  // NOLINT(bugprone-use-after-move): the moved-from case is the test
    EXPECT_TRUE(stream.failed());
    EXPECT_FALSE(stream.flush());
    EXPECT_FALSE(stream.close());
    std::string line = "kept";
    EXPECT_FALSE(stream.read_line(line, 10));
    EXPECT_EQ(line, "kept");

    moved_to.write("a\n");
    EXPECT_TRUE(moved_to.close());
    moved_to.write("late");
    EXPECT_TRUE(moved_to.failed());
    EXPECT_EQ(channel->output, "a\r\n");
}

TEST(TextStreamBinary, LongDocumentsCrossTheBufferWholeAndAClosedStreamFails) {
    std::shared_ptr<MemoryFile> channel;
    TextStream stream = writing_stream(channel);
    stream.set_binary();
    std::string binary;
    // Five bytes a round, with the length given because of the NUL, make 150,000 bytes, which
    // cross the buffer's end.
    for (int i = 0; i < 30000; ++i) binary += std::string("\n\r\x1a\0\xff", 5);
    stream.write(binary);
    stream.write("\n");
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(channel->output, binary + "\n");
    stream.write("late");
    EXPECT_TRUE(stream.failed());
}

// Every read_line result in turn (a nullopt for "none"), with the end-of-file flag after it.
struct Read {
    std::optional<std::string> line;
    bool end_of_file;
    bool operator==(const Read&) const = default;
};

// As a copy, or as a view of the buffer (gathered in a spare string when a refill parts it).
enum class LineForm { copy, view };

// Reads until the first "none", which is recorded too, so an expected list also says what the flag
// is once the data has ended.
std::vector<Read> read_all(const std::string& bytes, std::size_t limit, std::size_t piece,
                           LineForm form) {
    TextStream stream = reading_stream(bytes, piece);
    std::vector<Read> reads;
    std::string line = "untouched";
    std::string spare;
    // The cap is above the longest expected list, so a stream that never reports its end gives a
    // wrong result instead of a hanging test.
    for (int i = 0; i < 10; ++i) {
        std::string_view view = line;
        const bool got = form == LineForm::copy ? stream.read_line(line, limit)
                                                : stream.read_line(view, spare, limit);
        // The view may point into the buffer or the spare string, both of which the next read may
        // change, so the line is copied out now.
        if (got && form == LineForm::view) line = view;
        reads.push_back({got ? std::optional(line) : std::nullopt, stream.at_end_of_file()});
        if (!got) {
            // The entry two from the back is the last line that was read, since the "none" has
            // just been added behind it.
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
    // The limit counts one more than the bytes a read may give: with 5, "0123456789\n" comes as
    // "0123", "4567" and "89\n", and the LF of "0123\n" comes alone. Dropped CRs are not data, so
    // "\r\r\r" gives no line. The flag turns true together with a last line that has no LF,
    // because the search for its end meets the end of the data; after a line with an LF it takes
    // one more read.
    const std::vector<Case> cases = {
        {"A\r\nB\r\n", 512, {{"A\n", false}, {"B\n", false}, {std::nullopt, true}}},
        {"A\r\nB", 512, {{"A\n", false}, {"B", true}, {std::nullopt, true}}},
        {"A\rB\r\n", 512, {{"AB\n", false}, {std::nullopt, true}}},
        // Ctrl-Z ends the data only as its last byte; anywhere else it is read like any byte.
        {"A\r\n\x1a more", 512, {{"A\n", false}, {"\x1a more", true}, {std::nullopt, true}}},
        {"", 512, {{std::nullopt, true}}},
        {"\x1a"
         "text\n",
         512,
         {{"\x1atext\n", false}, {std::nullopt, true}}},
        {"A\n\x1a", 512, {{"A\n", false}, {std::nullopt, true}}},
        {"A\x1a\x1a", 512, {{"A\x1a", true}, {std::nullopt, true}}},
        {"\x1a", 512, {{std::nullopt, true}}},
        {"A\x1a\r\n", 512, {{"A\x1a\n", false}, {std::nullopt, true}}},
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
            for (const LineForm form : {LineForm::copy, LineForm::view}) {
                EXPECT_EQ(read_all(c.bytes, c.limit, piece, form), c.expected)
                    << "bytes " << ::testing::PrintToString(c.bytes) << " limit " << c.limit
                    << " piece " << piece << " view " << (form == LineForm::view);
            }
        }
    }
}

// A plain line is read whole from the buffer; any other line, one that reaches past the limit
// or that a refill would part, is left where it is for read_line.
TEST(TextStreamRead, PrintableLinesAreReadWholeAndOthersAreLeft) {
    struct Case {
        std::string bytes;
        std::size_t piece;  // the most one read brings
        bool tabs;
        std::vector<std::string> printable;  // the lines read_printable_line takes, in turn
        std::string rest;                    // the line read_line finds after them
    };
    // Longer than the limit of 16 given to read_printable_line below, so this line is refused
    // although its bytes are printable.
    const std::string twenty(20, 'x');
    // The printable lines come without their line end, while the rest keeps its LF as read_line
    // gives it. In the last case the first read brings "ab\nc": "ab" is whole, but "cdef" would
    // need a refill and is left. A tab is accepted only when asked for; an ESC or a byte of a
    // UTF-8 letter is refused either way.
    const std::vector<Case> cases = {
        {"one\r\ntwo\n\nthree", 1 << 20, false, {"one", "two", ""}, "three"},
        {"a\tb\n", 1 << 20, false, {}, "a\tb\n"},
        {"a\tb\nc\n", 1 << 20, true, {"a\tb", "c"}, ""},
        {"caf\xc3\xa9\nx\n", 1 << 20, false, {}, "caf\xc3\xa9\n"},
        {"\x1b[1mx\n", 1 << 20, true, {}, "\x1b[1mx\n"},
        {twenty + "\n", 1 << 20, false, {}, twenty + "\n"},
        {"ab\ncdef\n", 4, false, {"ab"}, "cdef\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        TextStream stream = reading_stream(c.bytes, c.piece);
        std::string_view line;
        bool tab = false;
        for (const std::string& expected : c.printable) {
            ASSERT_TRUE(stream.read_printable_line(line, tab, 16, c.tabs));
            EXPECT_EQ(line, expected);
            // The flag must be cleared as well as set: "c" is read right after "a\tb", which left
            // it true.
            EXPECT_EQ(tab, expected.find('\t') != std::string::npos);
        }
        // The refusal must not take any bytes, or read_line below would find a shortened line.
        EXPECT_FALSE(stream.read_printable_line(line, tab, 16, c.tabs));
        std::string rest;
        if (!c.rest.empty()) {
            ASSERT_TRUE(stream.read_line(rest, 512));
        }
        EXPECT_EQ(rest, c.rest);
    }
}

// A file is read again from its start, as far as the first reading met its end: what was added
// since is left out, and a failure of the first reading ends the second there too. What was
// written reads back; a pipe cannot be read again.
TEST(TextStreamRead, RewindReadsTheDataAgainAsFarAsTheFirstReading) {
    std::shared_ptr<MemoryFile> file;
    TextStream stream = reading_stream("one\r\ntwo\n\x1a", 3, &file);
    std::string line;
    std::string first;
    while (stream.read_line(line, 512)) first += line;
    EXPECT_EQ(first, "one\ntwo\n");
    // The Ctrl-Z is no longer the last byte of the file, so a fresh reading would take it for
    // data. The second reading must stop where the first one did.
    file->input += "three\n";  // the file grew after its end was met
    ASSERT_TRUE(stream.rewind());
    std::string second;
    while (stream.read_line(line, 512)) second += line;
    EXPECT_EQ(second, first);
    EXPECT_FALSE(stream.failed());

    TextStream failing = reading_stream("one\ntwo\n", 4, &file);
    file->fail_at_end = true;
    first.clear();
    while (failing.read_line(line, 512)) first += line;
    EXPECT_TRUE(failing.failed());
    ASSERT_TRUE(failing.rewind());
    // Rewinding clears the failure, so the stream can be read again, but the second reading still
    // gives just the lines that came before it.
    EXPECT_FALSE(failing.failed());
    second.clear();
    while (failing.read_line(line, 512)) second += line;
    EXPECT_EQ(second, first);

    std::shared_ptr<MemoryFile> kept;
    TextStream written = writing_stream(kept);
    // Binary in both directions, so the CR comes back as written; text mode would add one on
    // writing and drop them on reading.
    written.set_binary();
    written.write("a\r\nb\n");
    // Nothing was flushed, so the rewind has to hand over the buffered bytes before they can be
    // read back.
    ASSERT_TRUE(written.rewind());
    ASSERT_TRUE(written.read_line(line, 512));
    EXPECT_EQ(line, "a\r\n");

    std::shared_ptr<MemoryFile> pipe;
    TextStream piped = reading_stream("data\n", 1 << 20, &pipe);
    pipe->ordinary_file = false;
    const platform::Outcome refused = piped.rewind();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, platform::kNotRereadable);
}

// Reading by character does not look ahead: after the last byte the end is still unknown, and only
// the read that gives -1 sets the flag. A failed read is also reported by close.
TEST(TextStreamRead, ReadCharAndReadErrors) {
    TextStream stream = reading_stream("a\r\nb");
    EXPECT_EQ(stream.read_char(), 'a');
    EXPECT_EQ(stream.read_char(), '\n');
    EXPECT_EQ(stream.read_char(), 'b');
    EXPECT_FALSE(stream.at_end_of_file());
    EXPECT_EQ(stream.read_char(), -1);
    EXPECT_TRUE(stream.at_end_of_file());

    std::shared_ptr<MemoryFile> channel;
    TextStream failing = reading_stream("text\n", 1 << 20, &channel);
    channel->fail_reads = true;
    std::string line;
    EXPECT_FALSE(failing.read_line(line, 512));
    EXPECT_TRUE(failing.failed());
    EXPECT_FALSE(failing.close());
}

TEST(TextStreamOpen, ModesOnRealFiles) {
    testing::TempDir dir;
    platform::OpenedDestinations log;
    // Opening for reading must fail without creating the file as a side effect.
    EXPECT_FALSE(open_stream(dir.file("missing"), platform::OpenMode::read, log, {}));
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_FALSE(open_stream(dir.path(), platform::OpenMode::read, log, {})) << "a directory";

    auto append = open_stream(dir.file("log"), platform::OpenMode::append, log, {});
    ASSERT_TRUE(append);
    append->write("one\n");
    EXPECT_TRUE(append->close());
    append = open_stream(dir.file("log"), platform::OpenMode::append, log, {});
    append->write("two\n");
    EXPECT_TRUE(append->close());
    EXPECT_EQ(dir.read("log"), "one\r\ntwo\r\n");

    auto replace = open_stream(dir.file("log"), platform::OpenMode::write, log, {});
    // Shorter than the ten bytes already in the file, so any old content left behind would show.
    replace->write("new");
    EXPECT_TRUE(replace->close());
    EXPECT_EQ(dir.read("log"), "new");
}

TEST(TextStreamOpen, AStreamLeftOpenLosesNothing) {
    testing::TempDir dir;
    platform::OpenedDestinations log;
    {
        // The stream goes out of scope without a flush or close, so its destructor has to hand
        // over the buffered line.
        auto stream = open_stream(dir.file("out"), platform::OpenMode::write, log, {});
        stream->write("kept\n");
    }
    EXPECT_EQ(dir.read("out"), "kept\r\n");
}

}  // namespace
TEST(TextStreamRead, PeekShowsTheNextBytesCleanedWithoutTakingThem) {
    // 80,000 bytes (and CRs), arriving a few at a time: a peek fills the buffer to the size
    // asked for, at most the buffer, and the lines read after it are those of the file.
    std::string bytes;
    std::string cleaned;
    // The text must be longer than the buffer, or a peek of the full buffer size below would come
    // up short.
    for (int i = 0; cleaned.size() < 80000; ++i) {
        bytes += "line " + std::to_string(i) + "\r\n";
        cleaned += "line " + std::to_string(i) + "\n";
    }
    for (std::size_t piece : {std::size_t{7}, std::size_t{1} << 20}) {
        TextStream stream = reading_stream(bytes + "\x1a", piece);
        std::string line;
        ASSERT_TRUE(stream.read_line(line, 512));
        EXPECT_EQ(stream.peek(10), cleaned.substr(line.size(), 10));
        EXPECT_EQ(stream.peek(kStreamBufferSize), cleaned.substr(line.size(), kStreamBufferSize));
        EXPECT_EQ(stream.peek(kStreamBufferSize + 5).size(), kStreamBufferSize);
        // Starts from the line already taken, so the comparison with the whole text shows that the
        // peeks took nothing and repeated nothing.
        std::string rest = line;
        while (stream.read_line(line, 512)) rest += line;
        EXPECT_EQ(rest, cleaned) << "piece " << piece;
        EXPECT_EQ(stream.peek(10), "");
    }
}

}  // namespace jetlist::runtime

namespace jetlist::runtime {
namespace {

TEST(TextStreamRead, APipesPeekTakesOneReadAndItsEndIsMetOnce) {
    // A pipe that brings its data a line at a time: a peek shows what is held, or what one read
    // brings, and never waits for the size asked.
    std::shared_ptr<MemoryFile> file;
    TextStream stream = reading_stream("one\ntwo\n", 1 << 20, &file);
    file->ordinary_file = false;
    // Each read brings four bytes, which is one line: "one\n", then "two\n".
    file->pieces = {4, 4};
    EXPECT_EQ(stream.peek(100), "one\n");
    // A second read on a real pipe could block until the writer sends more, so a peek that has
    // something to show must stop here.
    EXPECT_EQ(file->reads, 1u);
    std::string line;
    ASSERT_TRUE(stream.read_line(line, 100));
    EXPECT_EQ(line, "one\n");
    EXPECT_EQ(stream.peek(100), "two\n");
    ASSERT_TRUE(stream.read_line(line, 100));
    // A keyboard's Ctrl-D ends the data once: later reads ask the system no more.
    EXPECT_EQ(stream.peek(100), "");
    // Counted after the peek that met the end. At a terminal another read would wait for new
    // typing, so read_line must rely on the end already seen.
    const std::size_t reads = file->reads;
    EXPECT_FALSE(stream.read_line(line, 100));
    EXPECT_TRUE(stream.at_end_of_file());
    EXPECT_EQ(file->reads, reads);
}

}  // namespace
}  // namespace jetlist::runtime
