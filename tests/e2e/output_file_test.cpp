// The job to a file of one's choice (/O) or to standard output (/O-), end to end: the whole
// bytes, the word's interplay with the other destination words, and the run's own output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"

namespace jetlist {
namespace {

using testing::BinaryProcess;
using testing::BinaryResult;
using testing::crlf;
using testing::fixed_environment;
using testing::header;
using testing::kFailureStatus;
using testing::numbered;
using testing::run_binary;
using testing::TempDir;

const std::string kGeometryReport(testing::kDefaultGeometryReport);
const std::string kProgress = "\r\nNow printing file a.txt";
// Generous: under the sanitizers, with other tests running, a run can take seconds to start.
constexpr int kRunStartLimitMs = 30000;

// A file of two pages, and the job of that file alone as any destination receives it.
struct Listing {
    std::string text;
    std::string job;
};

Listing two_pages(const std::string& name) {
    Listing listing;
    std::string job = std::string(testing::kPortraitSetup) + header(name, 1);
    for (int i = 1; i <= 60; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        listing.text += line;
        if (i == 58) job += "\f" + header(name, 2);
        job += numbered(i, line);
    }
    listing.job = crlf(job + "\f" + std::string(testing::kPrinterReset));
    return listing;
}

const Listing kA = two_pages("a.txt");

TEST(OutputFileEndToEnd, JobGoesToTheFileNamedAndNeverToAPrinterOrCommand) {
    const struct {
        std::vector<std::string> words;
        std::string file;  // that receives the job
    } cases[] = {
        {{"/Oout.pcl"}, "out.pcl"},
        {{"/o\"my job.pcl\""}, "my job.pcl"},  // quoted as an option file writes it
        {{"/O\"my job.pcl"}, "my job.pcl"},    // a quote not closed takes the rest
        {{"/Omy job.pcl"}, "my job.pcl"},      // quoted by the shell
        {{"/Osub/out.pcl"}, "sub/out.pcl"},
        {{"/OPRN"}, "PRN"},
        {{"/O|lp"}, "|lp"},
        {{"/W2", "/Oout.pcl"}, "out.pcl"},
        {{"/Oout.pcl", "/W2"}, "lpt2.out"},
        {{"/Oout.pcl", "/F"}, "testPRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        dir.write("a.txt", kA.text);
        std::filesystem::create_directory(dir.file("sub"));
        const std::string earlier = "an earlier job, longer than this one" + std::string(9000, 'x');
        dir.write("out.pcl", earlier);
        std::map<std::string, std::string> environment = fixed_environment(dir.path());
        environment["JETLIST_LPT2"] = dir.file("lpt2.out");
        std::vector<std::string> words = c.words;
        words.emplace_back("a.txt");
        const BinaryResult result = testing::run_binary(dir.path(), words, environment);
        EXPECT_EQ(result.status, 0) << result.standard_error;
        EXPECT_EQ(dir.read(c.file), kA.job);
        EXPECT_EQ(result.standard_output, kProgress);
        EXPECT_EQ(result.standard_error, kGeometryReport);
        EXPECT_FALSE(dir.exists("prn.out"));
        if (c.file != "out.pcl") {
            EXPECT_EQ(dir.read("out.pcl"), earlier);
        }
    }
    // An absolute path, and a name from an option file.
    TempDir dir;
    dir.write("a.txt", kA.text);
    ASSERT_EQ(run_binary(dir.path(), {"/O" + dir.file("abs.pcl"), "a.txt"}).status, 0);
    EXPECT_EQ(dir.read("abs.pcl"), kA.job);
    dir.write("options.djp", "/L\n/O\"from options.pcl\"\n");
    ASSERT_EQ(run_binary(dir.path(), {"/M1", "a.txt"}).status, 0);
    EXPECT_NE(dir.read("from options.pcl").find("\x1b&l1O"), std::string::npos);
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(OutputFileEndToEnd, StandardOutputHoldsExactlyTheJob) {
    TempDir dir;
    dir.write("a.txt", kA.text);
    const BinaryResult result = run_binary(dir.path(), {"/O-", "a.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_output, kA.job);
    // Everything else the run says goes to standard error, in the order it is said.
    EXPECT_EQ(result.standard_error, kGeometryReport + kProgress);
    EXPECT_FALSE(dir.exists("prn.out"));

    // Manual duplex: both passes, one after the other; the prompts beside the progress. (No
    // terminal: the key wait ends at once.)
    const BinaryResult duplex = run_binary(dir.path(), {"/DU", "/O-", "a.txt"});
    EXPECT_EQ(duplex.status, 0);
    const std::size_t second_page = kA.job.find('\f');
    const std::size_t end = kA.job.rfind('\f');
    EXPECT_EQ(duplex.standard_output,
              kA.job.substr(0, second_page + 1) + std::string(testing::kPortraitSetup) +
                  kA.job.substr(second_page + 1, end - second_page) +
                  crlf(std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob)));
    EXPECT_EQ(duplex.standard_error, kGeometryReport + kProgress + crlf(testing::kReloadPrompts));
    EXPECT_EQ(dir.read("testPRN"), kA.job);  // the work files stay as they are
    EXPECT_TRUE(dir.exists("oddPRN") && dir.exists("evenPRN"));
    EXPECT_FALSE(dir.exists("prn.out"));

    // A standard output that takes nothing fails the job, named as standard input is.
    BinaryProcess full(dir.path(), {"/O-", "a.txt"}, fixed_environment(dir.path()),
                       [] { ::dup2(::open("/dev/full", O_WRONLY), 1); });
    EXPECT_EQ(full.wait_end(), kFailureStatus);
    EXPECT_EQ(full.standard_error(),
              kGeometryReport + kProgress + "\a\r\n Printing to stdout failed\a\r\n");
}

TEST(OutputFileEndToEnd, AWordWithoutANameIsRejectedAndAFileThatCannotBeOpenedEndsTheRun) {
    for (const std::string word : {"/O", "/O\"\""}) {
        TempDir dir;
        dir.write("a.txt", kA.text);
        const BinaryResult result = run_binary(dir.path(), {word, "a.txt"});
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error,
                  "\a\r\n Unknown option " + word + " - program aborted!\a\r\n");
        EXPECT_FALSE(dir.exists("prn.out"));
    }
    TempDir dir;
    dir.write("a.txt", kA.text);
    std::filesystem::create_directory(dir.file("sub"));
    const BinaryResult missing = run_binary(dir.path(), {"/Onone/out.pcl", "a.txt"});
    EXPECT_EQ(missing.status, kFailureStatus);
    EXPECT_EQ(missing.standard_output,
              "\r\n\r Could not open \"none/out.pcl\" - the job cannot be written there\r\n");
    EXPECT_EQ(missing.standard_error, "\r\n (none/out.pcl: No such file or directory)\r\n");
    const BinaryResult directory = run_binary(dir.path(), {"/Osub", "a.txt"});
    EXPECT_EQ(directory.status, kFailureStatus);
    EXPECT_EQ(directory.standard_output,
              "\r\n\r Could not open \"sub\" - the job cannot be written there\r\n");
    EXPECT_EQ(directory.standard_error, "\r\n (sub: Is a directory)\r\n");
    EXPECT_FALSE(dir.exists("prn.out"));
}

// A directory where the system refuses to create a file: a read-only one, or for root, whom
// no mode stops, sysfs; empty when there is none here.
std::string refusing_directory(const TempDir& dir) {
    const std::string read_only = dir.file("read-only");
    std::filesystem::create_directory(read_only);
    ::chmod(read_only.c_str(), 0555);
    for (const std::string& directory : {read_only, std::string("/sys")}) {
        const std::string probe = directory + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0 && errno == EACCES) return directory;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    return "";
}

TEST(OutputFileEndToEnd, AFileThatCannotBeCreatedIsReportedWithTheSystemsReason) {
    TempDir dir;
    dir.write("a.txt", kA.text);
    const std::string refusing = refusing_directory(dir);
    if (refusing.empty()) GTEST_SKIP() << "no directory here refuses to create a file";
    const std::string name = refusing + "/out.pcl";
    const BinaryResult refused = run_binary(dir.path(), {"/O" + name, "a.txt"});
    EXPECT_EQ(refused.status, kFailureStatus);
    EXPECT_EQ(refused.standard_output,
              "\r\n\r Could not open \"" + name + "\" - the job cannot be written there\r\n");
    EXPECT_EQ(refused.standard_error, "\r\n (" + name + ": Permission denied)\r\n");
    EXPECT_FALSE(dir.exists("prn.out"));
}

// A job for a standard output that the run was started without would be lost on the null
// device it was given.
TEST(OutputFileEndToEnd, AJobForAClosedStandardOutputFails) {
    TempDir dir;
    dir.write("a.txt", kA.text);
    const std::string not_opened =
        "\r\n\r Could not open \"stdout\" - the job cannot be written there\r\n"
        "\r\n (stdout: standard output was closed when the run began)\r\n";
    BinaryProcess run(dir.path(), {"/O-", "a.txt"}, fixed_environment(dir.path()),
                      [] { ::close(STDOUT_FILENO); });
    EXPECT_EQ(run.wait_end(), kFailureStatus);
    EXPECT_EQ(run.standard_error(), not_opened);
    // Manual duplex: the job is made, and goes nowhere.
    BinaryProcess duplex(dir.path(), {"/DU", "/O-", "a.txt"}, fixed_environment(dir.path()),
                         [] { ::close(STDOUT_FILENO); });
    EXPECT_EQ(duplex.wait_end(), kFailureStatus);
    EXPECT_EQ(duplex.standard_error(), kGeometryReport + kProgress + not_opened);
    EXPECT_FALSE(dir.exists("prn.out"));
}

// A named pipe is written once a reader opens it; meanwhile the run says what it waits for,
// as it does for a printer that takes no data, and the interrupt key still cancels.
TEST(OutputFileEndToEnd, ANamedPipeWithNoReaderIsWaitedForWithTheStallNotice) {
    TempDir dir;
    dir.write("a.txt", kA.text);
    const std::string pipe_path = dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
    BinaryProcess run(dir.path(), {"/Opipe", "a.txt"}, fixed_environment(dir.path()));
    const std::string notice = "\r\n\r waiting for pipe to take data; Ctrl-C cancels";
    // The notice comes after ten seconds without a reader.
    for (int waited = 0; run.standard_error() != notice && waited < kRunStartLimitMs;
         waited += 10) {
        testing::pause_ms(10);
    }
    ASSERT_EQ(run.standard_error(), notice);
    const int reader = ::open(pipe_path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string job;
    char buffer[4096];
    for (ssize_t got = ::read(reader, buffer, sizeof buffer); got > 0;
         got = ::read(reader, buffer, sizeof buffer)) {
        job.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reader);
    EXPECT_EQ(run.wait_end(), 0) << run.standard_error();
    EXPECT_EQ(job, kA.job);
    EXPECT_EQ(run.standard_output(), kProgress);
    EXPECT_EQ(run.standard_error(), notice + kGeometryReport);

    BinaryProcess cancelled(dir.path(), {"/Opipe", "a.txt"}, fixed_environment(dir.path()));
    testing::pause_ms(300);
    cancelled.send_signal(SIGINT);
    EXPECT_EQ(cancelled.wait_end(), 130);
    EXPECT_EQ(cancelled.standard_error(), "\a\r\n The job was cancelled\a\r\n");
}

TEST(OutputFileEndToEnd, TheOutputIsNeverReadAsAListedFile) {
    auto message = [](const std::string& name) {
        return "\a\r\n " + name + " is the output of this run\a\r\n";
    };
    const Listing b = two_pages("b.txt");
    {  // created by the run before the listing reaches it
        TempDir dir;
        dir.write("a.txt", kA.text);
        const BinaryResult result = run_binary(dir.path(), {"/Oout.pcl", "a.txt", "out.pcl"});
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_error, kGeometryReport + message("out.pcl"));
        EXPECT_EQ(dir.read("out.pcl"), kA.job);
    }
    {  // the only file word: nothing is begun, the file stays as it was
        TempDir dir;
        dir.write("a.txt", kA.text);
        const BinaryResult result = run_binary(dir.path(), {"/Oa.txt", "a.txt"});
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error, message("a.txt"));
        EXPECT_EQ(dir.read("a.txt"), kA.text);
    }
    {  // standard input that is the /O file
        TempDir dir;
        dir.write("b.txt", b.text);
        dir.write("out.pcl", "an earlier job\n");
        const BinaryResult result = testing::run_binary_reading(
            dir.path(), {"/Oout.pcl", "-", "b.txt"}, dir.file("out.pcl"));
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_error, kGeometryReport + message("stdin"));
        EXPECT_EQ(dir.read("out.pcl"), b.job);
    }
    {  // /O- with standard output on a file that is listed
        TempDir dir;
        dir.write("a.txt", kA.text);
        dir.write("out.txt", "");
        const std::string out = dir.file("out.txt");
        BinaryProcess run(dir.path(), {"/O-", "a.txt", "out.txt"}, fixed_environment(dir.path()),
                          [out] { ::dup2(::open(out.c_str(), O_WRONLY), 1); });
        EXPECT_EQ(run.wait_end(), kFailureStatus);
        EXPECT_EQ(run.standard_error(), kGeometryReport + kProgress + message("out.txt"));
        EXPECT_EQ(dir.read("out.txt"), kA.job);
    }
}

TEST(OutputFileEndToEnd, ManualDuplexNeverSendsAPageFileToItself) {
    // Named any way at all, or behind the printer's variable: the pass would empty it.
    const struct {
        std::vector<std::string> words;
        std::string prn;  // where JETLIST_PRN leads, within the run's directory
        std::string shown;
    } cases[] = {
        {{"/DU", "/O./oddPRN"}, "prn.out", "./oddPRN"},
        {{"/DU", "/OevenPRN"}, "prn.out", "evenPRN"},
        {{"/DU"}, "oddPRN", "PRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        dir.write("a.txt", kA.text);
        std::map<std::string, std::string> environment = fixed_environment(dir.path());
        environment["JETLIST_PRN"] = dir.file(c.prn);
        std::vector<std::string> words = c.words;
        words.emplace_back("a.txt");
        const BinaryResult result = testing::run_binary(dir.path(), words, environment);
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, kProgress);
        EXPECT_EQ(result.standard_error,
                  kGeometryReport + "\a\r\n " + c.shown +
                      " is a work file of manual duplex, not a destination\a\r\n");
        EXPECT_EQ(dir.read("testPRN"), kA.job);
        EXPECT_FALSE(dir.read("oddPRN").empty());
        EXPECT_FALSE(dir.read("evenPRN").empty());
    }
    // testPRN is read whole before the passes, so it may take them; its lock is taken once.
    TempDir reference;
    reference.write("a.txt", kA.text);
    ASSERT_EQ(run_binary(reference.path(), {"/DU", "/F", "a.txt"}).status, 0);
    TempDir dir;
    dir.write("a.txt", kA.text);
    BinaryProcess run(dir.path(), {"/DU", "/O./testPRN", "a.txt"}, fixed_environment(dir.path()));
    EXPECT_EQ(run.wait_end(), 0) << run.standard_error();
    EXPECT_EQ(dir.read("testPRN"), reference.read("testPRN2"));
}

TEST(OutputFileEndToEnd, TwoRunsWritingOneFileTakeTurns) {
    TempDir dir;
    dir.write("b.txt", two_pages("b.txt").text);
    const std::string feed_path = dir.file("feed");
    ASSERT_EQ(mkfifo(feed_path.c_str(), 0600), 0);
    // The first run holds the file while it waits for its input to be written.
    BinaryProcess first(dir.path(), {"/O" + dir.file("out.pcl"), "feed"},
                        fixed_environment(dir.path()));
    int feed = -1;
    for (int waited = 0; feed < 0 && waited < kRunStartLimitMs; waited += 5) {
        // Not inherited by the second run, which would keep the first one's input open.
        feed = ::open(feed_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (feed < 0) testing::pause_ms(5);
    }
    ASSERT_GE(feed, 0) << first.standard_error();
    BinaryProcess second(dir.path(), {"/Oout.pcl", "b.txt"}, fixed_environment(dir.path()));
    const std::string waiting = "\r\n\r out.pcl is in use by another run - waiting for it";
    for (int waited = 0; second.standard_error() != waiting && waited < kRunStartLimitMs;
         waited += 5) {
        testing::pause_ms(5);
    }
    EXPECT_EQ(second.standard_error(), waiting);
    const std::string text = "fed line\n";
    ASSERT_EQ(::write(feed, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(feed);
    EXPECT_EQ(first.wait_end(), 0) << first.standard_error();
    EXPECT_EQ(second.wait_end(), 0) << second.standard_error();
    // The second run began only after the first had ended: the file holds its job alone.
    EXPECT_EQ(dir.read("out.pcl"), two_pages("b.txt").job);
}

}  // namespace
}  // namespace jetlist
