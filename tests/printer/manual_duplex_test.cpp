/*
 * Tests printing on both sides by hand: split_pages deals the pages of a finished job out to an
 * odd and an even stream, and run_manual_duplex does so from "testPRN" into "oddPRN" and
 * "evenPRN", sends the odd pages, waits for a key and sends the even ones. The split tests use
 * streams in memory. The run tests work on real files in a temporary current directory, with
 * printers replaced by paths in environment variables, and check the bytes sent, the messages, the
 * status and the keys read.
 */
#include "printer/manual_duplex.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "printer/output_channel.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace jetlist::printer {
namespace {

using testing::crlf;

const std::string kSetup = "\x1b&l1O\x1b(s16.5H";
const std::string kEnd = "\033E";  // ESC "E"

struct SplitCase {
    const char* name;
    std::string job;  // as the listing leaves it in "testPRN", with LF for CR LF
    std::string odd;
    std::string even;
};

// A form feed goes with the page after it: in "three pages" the first one heads h2 on the even
// side and the second stands before h3 on the odd side. The last form feed and the reset behind it
// go to neither side. Without any form feed the whole job, reset included, is odd. Form feeds in a
// row make empty pages that still count, so h4 is page 4 and even.
const SplitCase kSplitCases[] = {
    {"one page", kSetup + "head\n\n1 a\n\f" + kEnd, kSetup + "head\n\n1 a\n", ""},
    {"exactly one full page", kSetup + "head\n\n1 a\n2 b\n3 c\n\f" + kEnd + "\x1b&l0S",
     kSetup + "head\n\n1 a\n2 b\n3 c\n", ""},
    {"three pages", kSetup + "h1\n\n1 a\n\fh2\n\n2 b\n\fh3\n\n3 c\n\f" + kEnd,
     kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n", "\fh2\n\n2 b\n"},
    {"a short page in the middle",
     kSetup + "h1\n\n1 a\n2 b\n3 c\n\fh2\n\n4 BREAK\n\fh3\n\n5 d\n6 e\n7 f\n\fh4\n\n8 g\n\f" + kEnd,
     kSetup + "h1\n\n1 a\n2 b\n3 c\n\fh3\n\n5 d\n6 e\n7 f\n", "\fh2\n\n4 BREAK\n\fh4\n\n8 g\n"},
    {"a form feed inside a line", kSetup + "h1\n\n1 ab\fcd\n2 e\n\f" + kEnd, kSetup + "h1\n\n1 ab",
     "\fcd\n2 e\n"},
    {"form feeds one after another", kSetup + "h1\n\f\f\fh4\n\f" + kEnd, kSetup + "h1\n\f",
     "\f\fh4\n"},
    {"an empty job", "", "", ""},
    {"no form feed at all", kSetup + "head\n\n1 a\n" + kEnd, kSetup + "head\n\n1 a\n" + kEnd, ""},
};

TEST(SplitPages, SendsOddAndEvenPagesToTheirSides) {
    for (const SplitCase& c : kSplitCases) {
        // Whole, and in reads of 3 bytes so that pages and CR LF pairs cross the reads.
        for (std::size_t chunk : {std::string::npos, std::size_t{3}}) {
            std::shared_ptr<testing::MemoryFile> odd;
            std::shared_ptr<testing::MemoryFile> even;
            {
                // The streams end with this inner scope, before the results are compared; the
                // shared pointers keep the memory files alive beyond it.
                runtime::TextStream job = testing::reading_stream(crlf(c.job), chunk);
                runtime::TextStream odd_stream = testing::writing_stream(odd);
                runtime::TextStream even_stream = testing::writing_stream(even);
                EXPECT_TRUE(split_pages(job, odd_stream, even_stream)) << c.name;
            }
            EXPECT_EQ(odd->output, crlf(c.odd)) << c.name << ", reads of " << chunk;
            EXPECT_EQ(even->output, crlf(c.even)) << c.name << ", reads of " << chunk;
        }
    }
}

TEST(SplitPages, KeepsLinesOfAnyLength) {
    // The line stands on an odd and on an even page, so both outputs must carry all 200000
    // characters uncut.
    const std::string long_line(200000, 'x');
    const std::string job = kSetup + "h1\n" + long_line + "\n\fh2\n" + long_line + "\n\f" + kEnd;
    std::shared_ptr<testing::MemoryFile> odd;
    std::shared_ptr<testing::MemoryFile> even;
    {
        runtime::TextStream job_stream = testing::reading_stream(crlf(job));
        runtime::TextStream odd_stream = testing::writing_stream(odd);
        runtime::TextStream even_stream = testing::writing_stream(even);
        EXPECT_TRUE(split_pages(job_stream, odd_stream, even_stream));
    }
    EXPECT_EQ(odd->output, crlf(kSetup + "h1\n" + long_line + "\n"));
    EXPECT_EQ(even->output, crlf("\fh2\n" + long_line + "\n"));
}

TEST(SplitPages, ReportsAFailedRead) {
    std::shared_ptr<testing::MemoryFile> job_file;
    std::shared_ptr<testing::MemoryFile> odd_file;
    std::shared_ptr<testing::MemoryFile> even_file;
    runtime::TextStream job = testing::reading_stream("h1\r\n\fh2\r\n", 4, &job_file);
    // Set after the stream is made, which is why reading_stream hands its file back. The failure
    // comes after good data, where it could pass for a normal end of the job.
    job_file->fail_at_end = true;
    runtime::TextStream odd = testing::writing_stream(odd_file);
    runtime::TextStream even = testing::writing_stream(even_file);
    EXPECT_FALSE(split_pages(job, odd, even));
}

// StreamConsole, counting the keys read.
class CountingConsole : public console::StreamConsole {
  public:
    using StreamConsole::StreamConsole;
    int read_key() override {
        ++keys_read;
        return StreamConsole::read_key();
    }
    int keys_read = 0;
};

const std::string kPrompts = crlf(
    "\n\r\a Wait for odd pages to print and "
    "\n\r\a reload paper to print even pages"
    "\n\r\a press a key when paper is reloaded");
// What closes the job after the even pages: the form feed puts out the last page, ESC E resets the
// printer, and the universal exit sequence leads in the PJL line that ends the job.
const std::string kEvenEnd = crlf("\f\033E\x1b%-12345X@PJL EOJ\n");

// A run in a fresh current directory whose "testPRN" holds the job.
class ManualDuplex : public ::testing::Test {
  protected:
    ManualDuplex() : guard_(dir_.path()) { settings_.manual_duplex = 1; }

    // The streams and the console end with this call, so the key count is copied out and the texts
    // are read through output_ and error_ afterwards. destinations_ lives on from one call to the
    // next until a test resets it.
    int run(const std::string& job) {
        dir_.write("testPRN", crlf(job));
        runtime::TextStream standard_output = testing::writing_stream(output_);
        runtime::TextStream standard_error = testing::writing_stream(error_);
        CountingConsole console(standard_error);
        const int status =
            run_manual_duplex(settings_, standard_output, standard_error, console, destinations_);
        keys_read_ = console.keys_read;
        return status;
    }

    // Declared before guard_, so the directory exists when the guard enters it and is removed only
    // after the guard is gone.
    testing::TempDir dir_;
    testing::CurrentDirectoryGuard guard_;
    JobSettings settings_;
    platform::OpenedDestinations destinations_;
    std::shared_ptr<testing::MemoryFile> output_;
    std::shared_ptr<testing::MemoryFile> error_;
    int keys_read_ = 0;
};

TEST_F(ManualDuplex, PrintsOddPagesThenAfterAKeyTheEvenPages) {
    const std::string job = kSetup + "h1\n\n1 a\n\fh2\n\n2 b\n\fh3\n\n3 c\n\f" + kEnd;
    settings_.output_to_file = 1;
    dir_.write("testPRN2", "old content");
    ASSERT_EQ(run(job), 0) << error_->output;

    EXPECT_EQ(dir_.read("oddPRN"), crlf(kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n"));
    EXPECT_EQ(dir_.read("evenPRN"), crlf("\fh2\n\n2 b\n"));
    // One form feed after h3 puts out the last odd page, then the set-up is sent again before h2.
    // The form feed that heads evenPRN does not appear a second time, as it would put out a blank
    // page.
    EXPECT_EQ(dir_.read("testPRN2"), crlf(kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n\f") +
                                         setup_sequence(settings_) + crlf("h2\n\n2 b\n") +
                                         kEvenEnd);
    EXPECT_EQ(output_->output, kPrompts);
    EXPECT_EQ(error_->output, "");
    EXPECT_EQ(keys_read_, 1);
    EXPECT_EQ(dir_.read("testPRN"), crlf(job));  // the work files all stay
}

TEST_F(ManualDuplex, OnePageJobStillEndsWithSetUpAndEndOfJob) {
    settings_.output_to_file = 1;
    settings_.landscape = 1;
    settings_.portrait = 0;
    ASSERT_EQ(run(kSetup + "h1\n\n1 a\n\f" + kEnd), 0) << error_->output;
    EXPECT_EQ(dir_.read("evenPRN"), "");
    EXPECT_EQ(dir_.read("testPRN2"),
              crlf(kSetup + "h1\n\n1 a\n\f") + setup_sequence(settings_) + kEvenEnd);
}

TEST_F(ManualDuplex, PrinterDestinationsGetBothPasses) {
    const std::string job = kSetup + "h1\n\fh2\n\f" + kEnd;
    const std::string expected =
        crlf(kSetup + "h1\n\f") + setup_sequence(settings_) + crlf("h2\n") + kEvenEnd;
    const std::string printer_file = dir_.file("printer.out");
    testing::EnvironmentGuard prn("JETLIST_PRN", printer_file);
    testing::EnvironmentGuard lpt2("JETLIST_LPT2", printer_file);
    // Port 0 means none chosen and leads to PRN, port 2 to LPT2. Both names point to one file,
    // which must hold both passes: emptying it again for the even pages would lose h1.
    for (int port : {0, 2}) {
        settings_.port_chosen = port != 0;
        settings_.port_number = port;
        destinations_ = {};  // a new run empties the file on its first open
        ASSERT_EQ(run(job), 0) << error_->output;
        EXPECT_EQ(testing::read_file(printer_file), expected) << "port " << port;
        EXPECT_FALSE(dir_.exists("testPRN2"));
    }
}

TEST_F(ManualDuplex, FailedOddPagesShowNoPromptsAndSendNoEvenPages) {
    // /dev/full can be opened but fails on writing, so the run gets past the opening and breaks
    // off while it sends the odd pages.
    testing::EnvironmentGuard prn("JETLIST_PRN", "/dev/full");
    EXPECT_EQ(run(kSetup + "h1\n\fh2\n\f" + kEnd), -1);
    EXPECT_EQ(output_->output, "");
    EXPECT_EQ(error_->output, crlf("\a\n Printing to PRN failed\a\n"));
    EXPECT_EQ(keys_read_, 0);
}

TEST_F(ManualDuplex, UnreachablePrinterEndsBeforeAnythingIsSent) {
    testing::EnvironmentGuard prn("JETLIST_PRN", dir_.file("no/such/dir"));
    EXPECT_EQ(run(kSetup + "h1\n\f" + kEnd), -1);
    EXPECT_EQ(output_->output,
              crlf("\n\r Could not open \"PRN\" - no printer is reachable there\n"));
    EXPECT_EQ(keys_read_, 0);
}

TEST_F(ManualDuplex, WorkFileThatCannotBeOpenedEndsTheRun) {
    for (const char* name : {"oddPRN", "evenPRN", "testPRN2", "testPRN"}) {
        settings_.output_to_file = 1;
        // A work file from an earlier round has to go first, since a directory cannot be created
        // over it. The directory then keeps the name from being opened as a file, and is removed
        // at the end of the round so that one name is blocked at a time.
        std::filesystem::remove_all(dir_.file(name));
        std::filesystem::create_directory(dir_.file(name));
        EXPECT_EQ(run("h1\n\fh2\n\f"), -1) << name;
        EXPECT_EQ(output_->output, crlf(std::string("\n\r ") + name + " was not found ! ")) << name;
        EXPECT_EQ(keys_read_, 0) << name;
        std::filesystem::remove_all(dir_.file(name));
    }
}

}  // namespace
}  // namespace jetlist::printer
