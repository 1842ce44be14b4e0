/*
 * Feeds finished print jobs to run_manual_duplex and checks how they are split and sent. A job is
 * read from testPRN and its pages are sorted into oddPRN and evenPRN; then the destination is
 * opened and gets the odd pages, the user is prompted for a key, and the even pages follow behind
 * a new set-up. The fixture's run() stores the job and works out the geometry from the settings,
 * so a test must finish its changes to both settings and files before that call. Failures are
 * checked by what has not happened yet: prompts shown, keys read or bytes sent.
 */
#include "job/manual_duplex.h"

#include <gtest/gtest.h>

#include "job/output_channel.h"
#include "pcl/pcl_writer.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"
#include "support/memory_run_io.h"

namespace jetlist {
namespace {

using testing::crlf;

// Stands at the head of most jobs here as plain bytes. The odd pass copies it from the job, while
// the set-up of the even pass is made anew by setup_sequence from the settings, so the two need
// not be equal.
const std::string kSetup = "\x1b&l1O\x1b(s16.5H";
// Follows the last form feed of a job and must reach neither page file.
const std::string kEnd = "\033E";  // ESC "E"
const std::string kPrompts = crlf(testing::kReloadPrompts);
// The leading form feed ejects the last even page; the reset and the end of job close the second
// pass.
const std::string kEvenEnd =
    crlf("\f" + std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob));
// GoogleTest builds a new fixture for each test, so files, faults and settings start fresh every
// time.
class ManualDuplex : public ::testing::Test {
  protected:
    ManualDuplex() { settings_.manual_duplex = true; }

    // Jobs are written in the tests with plain line ends and stored with CR LF, the form a
    // finished job has. The call replaces what testPRN held before.
    bool run(const std::string& job) {
        io_.write_file("testPRN", crlf(job));
        return run_manual_duplex(settings_, printer::page_geometry(settings_), io_);
    }
    // Zero means that the run ended before it asked the user to turn the paper.
    int keys_read() const { return io_.recorded_console().keys_read; }

    testing::MemoryRunIo io_;
    JobSettings settings_;
};

// Three pages show the split: pages one and three go to oddPRN, page two to evenPRN. A form feed
// travels with the page that follows it, so page three keeps the one before it and the last one of
// the job is in neither file.
TEST_F(ManualDuplex, PrintsOddPagesThenAfterAKeyTheEvenPages) {
    const std::string job = kSetup + "h1\n\n1 a\n\fh2\n\n2 b\n\fh3\n\n3 c\n\f" + kEnd;
    // Sends both passes to testPRN2 in place of a printer.
    settings_.output_to_file = true;
    io_.write_file("testPRN2", "old content");
    ASSERT_TRUE(run(job)) << io_.error();

    EXPECT_EQ(io_.file("oddPRN").output, crlf(kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n"));
    EXPECT_EQ(io_.file("evenPRN").output, crlf("\fh2\n\n2 b\n"));
    // The odd pass gets a form feed at its end, which oddPRN itself lacks. The one that opens
    // evenPRN is not sent after the new set-up, as it would push out an empty sheet before h2.
    EXPECT_EQ(io_.file("testPRN2").output,
              crlf(kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n\f") +
                  printer::setup_sequence(settings_, printer::page_geometry(settings_)) +
                  crlf("h2\n\n2 b\n") + kEvenEnd);
    EXPECT_EQ(io_.output(), kPrompts);
    EXPECT_EQ(io_.error(), "");
    EXPECT_EQ(keys_read(), 1);
    EXPECT_EQ(io_.file("testPRN").output, crlf(job));  // the work files all stay
}
// With one page evenPRN is created but stays empty. The second pass is sent all the same, so the
// destination still receives the set-up, the reset and the end of job.
TEST_F(ManualDuplex, OnePageJobStillEndsWithSetUpAndEndOfJob) {
    settings_.output_to_file = true;
    settings_.orientation = Orientation::landscape;
    ASSERT_TRUE(run(kSetup + "h1\n\n1 a\n\f" + kEnd)) << io_.error();
    EXPECT_EQ(io_.file("evenPRN").output, "");
    EXPECT_EQ(io_.file("testPRN2").output,
              crlf(kSetup + "h1\n\n1 a\n\f") +
                  printer::setup_sequence(settings_, printer::page_geometry(settings_)) + kEvenEnd);
}

// Covers the default printer and a numbered port with the same job; the bytes sent must not depend
// on which one is used.
TEST_F(ManualDuplex, PrinterDestinationsGetBothPasses) {
    const std::string job = kSetup + "h1\n\fh2\n\f" + kEnd;
    const std::string expected =
        crlf(kSetup + "h1\n\f") +
        printer::setup_sequence(settings_, printer::page_geometry(settings_)) + crlf("h2\n") +
        kEvenEnd;
    // 0 stands for no port chosen and leads to PRN; 2 leads to LPT2.
    for (int port : {0, 2}) {
        testing::MemoryRunIo io;  // a new run empties the destination on its first open
        settings_.port_chosen = port != 0;
        settings_.port_number = port;
        io.write_file("testPRN", crlf(job));
        ASSERT_TRUE(run_manual_duplex(settings_, printer::page_geometry(settings_), io))
            << io.error();
        EXPECT_EQ(io.file(port == 0 ? "PRN" : "LPT2").output, expected) << "port " << port;
        // The file testPRN2 belongs to output_to_file and must not appear when a printer is the
        // destination.
        EXPECT_FALSE(io.exists("testPRN2"));
    }
}

// The first pass replaces the old content and the second is added behind it. Were the file emptied
// again for the even pages, the odd ones would be lost.
TEST_F(ManualDuplex, OutputFileGetsBothPassesInPlaceOfItsOldContent) {
    const std::string job = kSetup + "h1\n\fh2\n\f" + kEnd;
    settings_.output_file = "out.pcl";
    io_.write_file("out.pcl", "old content that is longer than the job");
    ASSERT_TRUE(run(job)) << io_.error();
    EXPECT_EQ(io_.file("out.pcl").output,
              crlf(kSetup + "h1\n\f") +
                  printer::setup_sequence(settings_, printer::page_geometry(settings_)) +
                  crlf("h2\n") + kEvenEnd);
    EXPECT_EQ(io_.output(), kPrompts);
    EXPECT_FALSE(io_.exists("testPRN2"));
    EXPECT_FALSE(io_.exists("PRN"));
}

// Two reasons to end before the first pass: the file cannot be opened, or it is one of the two
// page files the passes are read from.
TEST_F(ManualDuplex, OutputFileThatCannotBeOpenedOrIsAPageFileEndsTheRun) {
    settings_.output_file = "out.pcl";
    io_.refuse("out.pcl");
    EXPECT_FALSE(run(kSetup + "h1\n\f" + kEnd));
    EXPECT_EQ(io_.output(),
              crlf("\n\r Could not open \"out.pcl\" - the job cannot be written there\n"));
    EXPECT_EQ(io_.error(), crlf("\n (out.pcl: refused)\n"));
    EXPECT_EQ(keys_read(), 0);

    // A pass would empty the page file it reads.
    for (const char* name : {"oddPRN", "evenPRN"}) {
        // A new object for each name, so the page files checked below come from this run.
        testing::MemoryRunIo io;
        io.write_file("testPRN", crlf(kSetup + "h1\n\fh2\n\f" + kEnd));
        settings_.output_file = name;
        EXPECT_FALSE(run_manual_duplex(settings_, printer::page_geometry(settings_), io)) << name;
        EXPECT_EQ(io.error(), crlf(std::string("\a\n ") + name +
                                   " is a work file of manual duplex, not a "
                                   "destination\a\n"));
        EXPECT_EQ(io.output(), "") << name;
        // Both page files hold their pages, so the split was done and the name was turned down
        // before a pass could open it for writing.
        EXPECT_EQ(io.file("oddPRN").output, crlf(kSetup + "h1\n")) << name;
        EXPECT_EQ(io.file("evenPRN").output, crlf("\fh2\n")) << name;
    }
}

// A user who saw the prompts would put the sheets back and press a key although the first sides
// are not printed, so a failed odd pass must end the run at once.
TEST_F(ManualDuplex, FailedOddPagesShowNoPromptsAndSendNoEvenPages) {
    io_.file("PRN").fail_writes = true;
    EXPECT_FALSE(run(kSetup + "h1\n\fh2\n\f" + kEnd));
    EXPECT_EQ(io_.output(), "");
    EXPECT_EQ(io_.error(), crlf("\a\n Printing to PRN failed\a\n"));
    EXPECT_EQ(keys_read(), 0);
}

// The printer is opened before the prompts, so nobody is asked to handle paper for a job that
// cannot be sent.
TEST_F(ManualDuplex, UnreachablePrinterEndsBeforeAnythingIsSent) {
    io_.refuse("PRN");
    EXPECT_FALSE(run(kSetup + "h1\n\f" + kEnd));
    EXPECT_EQ(io_.output(), crlf("\n\r Could not open \"PRN\" - no printer is reachable there\n"));
    EXPECT_EQ(keys_read(), 0);
}

// Each file the run opens is refused in turn, and the same message names it whether it was to be
// read or written.
TEST_F(ManualDuplex, WorkFileThatCannotBeOpenedEndsTheRun) {
    // Without this testPRN2 would not be opened, and its turn in the loop would not fail.
    settings_.output_to_file = true;
    for (const char* name : {"oddPRN", "evenPRN", "testPRN2", "testPRN"}) {
        testing::MemoryRunIo io;
        // No set-up or reset is needed in this job, because no turn gets as far as a complete
        // output.
        io.write_file("testPRN", crlf("h1\n\fh2\n\f"));
        io.refuse(name);
        EXPECT_FALSE(run_manual_duplex(settings_, printer::page_geometry(settings_), io)) << name;
        EXPECT_EQ(io.output(), crlf(std::string("\n\r ") + name + " was not found ! ")) << name;
        EXPECT_EQ(io.recorded_console().keys_read, 0) << name;
    }
}

}  // namespace
}  // namespace jetlist
