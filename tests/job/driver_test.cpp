// Whole runs in process, on the in-memory input and output: the exit status of every kind
// of run, and the messages that go with it.
#include "job/driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/destination.h"
#include "runtime/timestamp.h"
#include "support/expected_bytes.h"
#include "support/memory_run_io.h"
#include "support/pdf_tools.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::MemoryRunIo;

// First argument of each run, in the place argv[0] has in a real start; the words under test
// follow it.
constexpr std::string_view kProgram = "/opt/bin/jetlist";
constexpr int kFailure = -1;

// Builds the one page that a file of a single line takes: header with page number 1, line number
// 1, then a form feed. Line ends stay plain here, because the callers pass the finished job
// through crlf once. The timestamp comes from a fixed time, so two runs give the same bytes.
std::string listing_of(const std::string& path, const std::string& line) {
    return testing::header(path, 1, runtime::header_timestamp(testing::kFixedTime)) +
           testing::numbered(1, line + "\n") + "\f";
}

// Two readable files, a.txt and b.txt, of one line each.
void two_files(MemoryRunIo& io) {
    // One line each keeps a file on a single page, so the expected job is just two calls of
    // listing_of.
    io.write_file("a.txt", "alpha\n");
    io.write_file("b.txt", "beta\n");
}

// The set-up stands once before the first file and the reset once after the last one. Page and
// line numbers start again at 1 for b.txt.
const std::string kBothListed =
    crlf(std::string(testing::kPortraitSetup) + listing_of("a.txt", "alpha") +
         listing_of("b.txt", "beta") + std::string(testing::kPrinterReset));
// Each message begins with a line end and has none after it, so the two texts join without a blank
// line between them.
const std::string kProgress = crlf("\nNow printing file a.txt") + crlf("\nNow printing file b.txt");
// The usage screen is written in two halves with a wait for a key between them. The prompts go to
// the console, so standard output holds just the two halves joined.
const std::string kUsage = testing::usage_before_pause() + testing::usage_after_pause();

// One run and what it must leave on each channel. A field left as an empty text is checked too: it
// says that nothing may arrive there.
struct RunCase {
    const char* name;
    std::vector<std::string> words;
    // Sets up files and faults before the run; null leaves the in-memory directory empty.
    std::function<void(MemoryRunIo&)> prepare;
    int status;
    std::string standard_output;
    std::string standard_error;
    std::string printer;  // what PRN received
};

// The rows read kUsage, kProgress and kBothListed while the table itself is being built. Those
// constants must stay above it in this file, since objects at namespace scope are constructed in
// the order they are defined. The first rows also separate two runs that show the same usage text:
// no words at all ends with 0, option words without a file end with kFailure.
const RunCase kRuns[] = {
    {"no words", {}, nullptr, 0, kUsage, "", ""},
    {"/?", {"/?", "a.txt"}, two_files, 0, kUsage, "", ""},
    {"--version", {"--version"}, nullptr, 0, crlf("jetlist version 1.05\n"), "", ""},
    {"only option words", {"/L", "/F"}, nullptr, kFailure, kUsage, "", ""},
    {"a rejected word",
     {"/Q", "a.txt"},
     two_files,
     kFailure,
     "",
     crlf("\a\n Unknown option /Q - program aborted!\a\n"),
     ""},
    {"a malformed /P word", {"/Px", "a.txt"}, two_files, kFailure, kUsage, "", ""},
    {"a rejected line in an option file",
     {"a.txt"},
     [](MemoryRunIo& io) { io.write_file("options.djp", "/L\n/Q\n"); },
     kFailure,
     "",
     crlf("\a\n Unknown option /Q - program aborted!\a\n (options.djp, line 2)\n"),
     ""},
    {"everything printed", {"a.txt", "b.txt"}, two_files, 0, kProgress, "", kBothListed},
    {"a missing file among good ones",
     {"a.txt", "missing.txt", "b.txt"},
     two_files,
     kFailure,
     kProgress,
     crlf("\a\n missing.txt was not found ! \a"),
     kBothListed},
    {"a read error",
     {"a.txt", "b.txt"},
     [](MemoryRunIo& io) {
         // The files must be written first; the fault is then set on one that is already there.
         // a.txt can therefore be found and its header printed before the read fails. Its page is
         // still closed with a form feed, and b.txt follows as usual.
         two_files(io);
         io.file("a.txt").fail_reads = true;
     },
     kFailure,
     kProgress,
     crlf("\a\n Error reading a.txt\a\n"),
     crlf(std::string(testing::kPortraitSetup) +
          testing::header("a.txt", 1, runtime::header_timestamp(testing::kFixedTime)) + "\f" +
          listing_of("b.txt", "beta") + std::string(testing::kPrinterReset))},
    {"an option file that cannot be read",
     {"a.txt", "b.txt"},
     [](MemoryRunIo& io) {
         // The run goes on without the option file: both listings come out with the portrait
         // set-up although the file asks for /L. Just the exit status and the message show that
         // something was lost.
         two_files(io);
         io.write_file("options.djp", "/L\n");
         io.file("options.djp").fail_reads = true;
     },
     kFailure,
     kProgress,
     crlf("\a\n Error reading options.djp\a\n"),
     kBothListed},
    {"an unreachable destination",
     {"a.txt"},
     [](MemoryRunIo& io) {
         // The readable file matters: with no file to list the run would end earlier, before the
         // destination is opened. The plain message goes to standard output and the reason in
         // brackets to standard error, and no progress line appears.
         two_files(io);
         io.refuse("PRN");
     },
     kFailure,
     crlf("\n\r Could not open \"PRN\" - no printer is reachable there\n"),
     crlf("\n (PRN: refused)\n"),
     ""},
    {"no file word can be listed: nothing is begun",
     {"missing.txt", "gone.txt"},
     two_files,
     kFailure,
     "",
     crlf("\a\n missing.txt was not found ! \a\a\n gone.txt was not found ! \a"),
     ""},
    {"a directory is no file: nothing is begun",
     {"sub"},
     [](MemoryRunIo& io) { io.make_directory("sub"); },
     kFailure,
     "",
     crlf("\a\n sub is a directory, not a file ! \a"),
     ""},
    {"a file word that is the run's own output",
     {"/F", "testPRN", "a.txt"},
     [](MemoryRunIo& io) {
         // Here testPRN is both a file word and, through /F, the place the job is written to.
         // Listing it would make the run read its own output, so it is reported and passed over
         // while a.txt is still listed. PRN stays empty because the job goes to testPRN.
         two_files(io);
         io.write_file("testPRN", "an earlier job\n");
     },
     kFailure,
     crlf("\nNow printing file a.txt"),
     crlf("\a\n testPRN is the output of this run\a\n"),
     ""},
    {"a failed write",
     {"a.txt", "b.txt"},
     [](MemoryRunIo& io) {
         // Writing fails, yet opening succeeds, so progress is shown for both files. The failure
         // is reported once for the run and not once per file.
         two_files(io);
         io.file("PRN").fail_writes = true;
     },
     kFailure,
     kProgress,
     crlf("\a\n Printing to PRN failed\a\n"),
     ""},
};

// Each row checks the status and three channels with separate expectations, so one failing row
// shows all its differences and does not stop the rows after it.
TEST(RunJob, ExitStatusOfEveryKindOfRun) {
    for (const RunCase& c : kRuns) {
        // A new object per row, so that files, faults and captured output of one row cannot reach
        // the next.
        MemoryRunIo io;
        // Calling an empty std::function throws, so rows without preparation are skipped here.
        if (c.prepare) c.prepare(io);
        std::vector<std::string> arguments = {std::string(kProgram)};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(run_job(arguments, io), c.status) << c.name;
        EXPECT_EQ(io.output(), c.standard_output) << c.name;
        EXPECT_EQ(io.error(), c.standard_error) << c.name;
        // PRN is looked up only if the run made it; a run that never got that far counts as an
        // empty job.
        EXPECT_EQ(io.exists("PRN") ? io.file("PRN").output : "", c.printer) << c.name;
    }
}

TEST(RunJob, ConsoleShowsTheGeometryAndThePrompts) {
    MemoryRunIo io;
    two_files(io);
    EXPECT_EQ(run_job({std::string(kProgram), "a.txt"}, io), 0);
    EXPECT_EQ(io.recorded_console().shown, testing::kDefaultGeometryReport);

    MemoryRunIo nothing;
    EXPECT_EQ(run_job({std::string(kProgram), "/L"}, nothing), kFailure);
    // Standard output is no terminal: the usage screen after the prompt does not pause.
    EXPECT_EQ(nothing.recorded_console().shown,
              "\n\r \a I thought you wanted to print something?\a\n Press a key to continue");
    EXPECT_EQ(nothing.recorded_console().keys_read, 1);
}

// Takes the expected printer bytes from the job that the run leaves in testPRN, so the test does
// not depend on how the pages themselves look. It needs exactly two pages: the first form feed
// then ends page one and the last one ends page two.
TEST(RunJob, ManualDuplexSendsOddPagesWaitsThenEvenPages) {
    MemoryRunIo io;
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "l" + std::to_string(i) + "\n";  // two pages
    io.write_file("a.txt", text);
    EXPECT_EQ(run_job({std::string(kProgram), "/DU", "a.txt"}, io), 0) << io.error();
    const std::string& job = io.file("testPRN").output;
    // Position of the form feed that closes page one; the second page begins one character later.
    const std::size_t second_page = job.find('\f');
    const std::size_t end = job.rfind('\f');
    // The odd pass is the start of the job up to and including the first form feed, then comes a
    // new set-up and page two with its own form feed. With form feeds at 1000 and 1500, the second
    // piece starts at 1001 and takes 500 characters, so it ends with the one at 1500.
    EXPECT_EQ(io.file("PRN").output,
              job.substr(0, second_page + 1) + std::string(testing::kPortraitSetup) +
                  job.substr(second_page + 1, end - second_page) +
                  crlf(std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob)));
    EXPECT_EQ(io.output(), crlf("\nNow printing file a.txt") + crlf(testing::kReloadPrompts));
    // One key is read, the wait between the two passes.
    EXPECT_EQ(io.recorded_console().keys_read, 1);
}

// A run locks the files it builds a job in, under the name it opens them by: /OPRN locks "./PRN",
// not the printer. Manual duplex with /O holds two locks, because the job is first collected in
// testPRN and then sent to out.pcl.
TEST(RunJob, OnlyRunsThatWriteTestPrnOrAnOutputFileHoldTheirLocks) {
    const struct {
        std::vector<std::string> words;
        std::set<std::string> locks;
    } cases[] = {
        {{"a.txt"}, {}},
        {{"/F", "a.txt"}, {"testPRN"}},
        {{"/DU", "a.txt"}, {"testPRN"}},
        {{"/F", "missing.txt"}, {}},  // nothing is begun, nothing is locked
        {{"/Oout.pcl", "a.txt"}, {"out.pcl"}},
        {{"/OPRN", "a.txt"}, {"./PRN"}},
        {{"/DU", "/Oout.pcl", "a.txt"}, {"testPRN", "out.pcl"}},
        {{"/O-", "a.txt"}, {}},
        {{"/Oout.pcl", "missing.txt"}, {}},
    };
    for (const auto& c : cases) {
        MemoryRunIo io;
        two_files(io);
        std::vector<std::string> arguments = {"/opt/bin/jetlist"};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        // The status is dropped on purpose: the rows with missing.txt end with kFailure, and this
        // test is about the locks alone.
        static_cast<void>(run_job(arguments, io));
        EXPECT_EQ(io.locks(), c.locks) << ::testing::PrintToString(c.words);
    }
}

// Among /O, /W and /F the later word decides in these rows. The job itself must be the same bytes
// wherever it goes, which is why each row is compared with kBothListed.
TEST(RunJob, OutputFileTakesTheJobInPlaceOfTheLaterDestination) {
    const struct {
        std::vector<std::string> words;
        std::string destination;  // the file that receives the job
    } cases[] = {
        {{"/Oout.pcl"}, "out.pcl"},
        {{"/O\"my job.pcl\""}, "my job.pcl"},
        {{"/OPRN"}, "./PRN"},  // a file of that name, not the printer
        {{"/W2", "/Oout.pcl"}, "out.pcl"},
        {{"/Oout.pcl", "/W2"}, "LPT2"},
        {{"/Oout.pcl", "/F"}, "testPRN"},
    };
    for (const auto& c : cases) {
        MemoryRunIo io;
        two_files(io);
        // The comparison below is for the whole file, so a rest of this text before or after the
        // new job would fail the rows that write to out.pcl. In the other rows it is just a file
        // nobody asked for.
        io.write_file("out.pcl", "an earlier job that is longer than this one");
        std::vector<std::string> arguments = {std::string(kProgram)};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        arguments.insert(arguments.end(), {"a.txt", "b.txt"});
        EXPECT_EQ(run_job(arguments, io), 0) << io.error();
        EXPECT_EQ(io.file(c.destination).output, kBothListed) << c.destination;
        EXPECT_EQ(io.output(), kProgress) << c.destination;
        // Holds for the /OPRN row as well, since that job is stored under "./PRN".
        EXPECT_FALSE(io.exists("PRN")) << c.destination;
    }
}

// With /O- the job owns standard output, and a single progress line among its bytes would spoil
// it. Progress, errors and prompts therefore move to standard error.
TEST(RunJob, JobOnStandardOutputSendsEveryOtherTextToStandardError) {
    MemoryRunIo io;
    two_files(io);
    // The missing file stands between two good ones to show that messages and progress keep the
    // order of the words on standard error.
    EXPECT_EQ(run_job({std::string(kProgram), "/O-", "a.txt", "missing.txt", "b.txt"}, io),
              kFailure);
    EXPECT_EQ(io.output(), kBothListed);
    EXPECT_EQ(io.error(), crlf("\nNow printing file a.txt") +
                              crlf("\a\n missing.txt was not found ! \a") +
                              crlf("\nNow printing file b.txt"));

    // Manual duplex: both passes on standard output, the prompts beside the progress.
    MemoryRunIo duplex;
    // One line makes one page, so there is no even page to send.
    two_files(duplex);
    EXPECT_EQ(run_job({std::string(kProgram), "/DU", "/O-", "a.txt"}, duplex), 0);
    const std::string& job = duplex.file("testPRN").output;
    const std::size_t end = job.rfind('\f');
    // The odd pass ends with the job's last form feed. The even pass has no page but still sends
    // its set-up, a form feed, the reset and the end of job.
    EXPECT_EQ(duplex.output(), job.substr(0, end + 1) + std::string(testing::kPortraitSetup) +
                                   crlf("\f" + std::string(testing::kPrinterReset) +
                                        std::string(testing::kPjlEndOfJob)));
    EXPECT_EQ(duplex.error(), crlf("\nNow printing file a.txt") + crlf(testing::kReloadPrompts));

    // Without a job, standard output is the usage screen's as ever.
    MemoryRunIo usage;
    EXPECT_EQ(run_job({std::string(kProgram), "/O-", "/?"}, usage), 0);
    EXPECT_EQ(usage.output(), kUsage);
}

// a.txt is the sole file word and also the destination, so no file is left to list and the run
// ends before the output is opened.
TEST(RunJob, AListedFileThatIsTheOutputFileIsNotRead) {
    MemoryRunIo io;
    two_files(io);
    EXPECT_EQ(run_job({std::string(kProgram), "/Oa.txt", "a.txt"}, io), kFailure);
    EXPECT_EQ(io.error(), crlf("\a\n a.txt is the output of this run\a\n"));
    // Opening the destination would have emptied the user's file; its old content shows that the
    // check comes first.
    EXPECT_EQ(io.file("a.txt").output, "alpha\n");  // nothing was begun
}

// Checks what the run tells the spooler about its job. The first value is true for the plain run
// and false for the two PDF runs. Manual duplex leaves the sides to the queue, because the run
// itself splits the pages into two passes, and each pass must then be a complete PDF of its own.
TEST(RunJob, SpoolerIsToldHowToTakeTheJob) {
    using platform::SpoolerSides;
    const struct {
        std::vector<std::string> words;
        platform::SpoolerJob expected;
        std::vector<std::string> documents;  // the files that hold a whole PDF
    } cases[] = {
        {{"a.txt"}, {true, SpoolerSides::queue_default}, {}},
        {{"/PDF", "/DUI", "/L", "a.txt"}, {false, SpoolerSides::short_edge}, {"PRN"}},
        {{"/PDF", "/DU", "a.txt"}, {false, SpoolerSides::queue_default}, {"oddPRN", "evenPRN"}},
    };
    for (const auto& c : cases) {
        MemoryRunIo io;
        two_files(io);
        std::vector<std::string> arguments = {std::string(kProgram)};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(run_job(arguments, io), 0);
        // Compared inside EXPECT_TRUE, so a failure names the option words of the row.
        EXPECT_TRUE(io.spooler_job() == c.expected) << ::testing::PrintToString(c.words);
        for (const std::string& document : c.documents) {
            // Names the file in any failure reported from inside expect_valid_pdf.
            SCOPED_TRACE(document);
            testing::expect_valid_pdf(io.file(document).output);
        }
    }
}

}  // namespace
}  // namespace jetlist
