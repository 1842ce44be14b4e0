// Prints through a real CUPS scheduler: PRN with no JETLIST_PRN runs the system spooler, and
// the raw queue must hand the printer exactly the bytes of the listing; a PDF job reaches the
// scheduler as a document to convert, with the sides it asks for.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "job/output_channel.h"
#include "platform/loopback_listener.h"
#include "support/cups_server.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::CupsServer;
using testing::LoopbackListener;
using testing::PeerBehaviour;
using testing::TempDir;

constexpr std::chrono::seconds kJobLimit{20};
constexpr const char* kQueue = "testq";

// Several pages, and bytes that any conversion on the way would change: a tab, a form feed,
// an escape, a NUL and text that is not ASCII.
std::string job_text() {
    std::string text;
    for (int i = 1; i <= 130; ++i) text += "line " + std::to_string(i) + "\tof the job\n";
    text += std::string(
        "\f\x1b"
        "E raw\0bytes \xc3\xa9\xff\n",
        17);
    return text;
}

TEST(Spooler, DefaultQueueReceivesExactlyTheListing) {
    // Declared before the server, so that the scheduler (and its backend, still connected
    // when something went wrong) is gone before the listener waits for its peer.
    LoopbackListener printer(AF_INET, PeerBehaviour::read_to_end);
    ASSERT_TRUE(printer.listening());
    CupsServer server;
    if (!server.unavailable().empty())
        GTEST_SKIP() << "CUPS cannot run here: " << server.unavailable();

    // A raw queue (no driver, so no filter touches the job) whose device is the listener.
    BinaryResult admin =
        server.run_client("lpadmin", {"-p", kQueue, "-E", "-v", "socket://" + printer.address()});
    ASSERT_EQ(admin.status, 0) << admin.standard_error << server.error_log();
    admin = server.run_client("lpadmin", {"-d", kQueue});
    ASSERT_EQ(admin.status, 0) << admin.standard_error << server.error_log();

    const std::string text = job_text();
    TempDir dir;
    dir.write("job.txt", text);
    // No JETLIST_PRN, no PRINTER or LPDEST: PRN is the spooler's default queue.
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment.erase("JETLIST_PRN");
    environment.merge(server.client_environment());
    const BinaryResult result = testing::run_binary(dir.path(), {"job.txt"}, environment);
    ASSERT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, "\r\nNow printing file job.txt");

    // The backend closes its connection once it has sent the whole job.
    ASSERT_TRUE(printer.finished_within(kJobLimit)) << "the queue did not deliver the job in time\n"
                                                    << server.error_log();
    EXPECT_EQ(printer.received(), testing::test_file_listing("job.txt", text))
        << server.error_log();
}

// Asks the scheduler for every attribute of a job.
constexpr const char* kJobAttributesRequest =
    "{\n"
    "  NAME \"job\"\n"
    "  OPERATION get-job-attributes\n"
    "  GROUP operation\n"
    "  ATTR charset attributes-charset utf-8\n"
    "  ATTR language attributes-natural-language en\n"
    "  ATTR uri printer-uri $uri\n"
    "  ATTR integer job-id $job_id\n"
    "  ATTR keyword requested-attributes all\n"
    "  STATUS successful-ok\n"
    "}\n";

// The value of one attribute in ipptool's account of a job, a line "name (type) = value"
// each; empty when the job has no such attribute.
std::string attribute(const std::string& account, const std::string& name) {
    std::istringstream lines(account);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos || line.compare(text, name.size() + 2, name + " (") != 0) {
            continue;
        }
        const std::size_t value = line.find(" = ", text);
        if (value != std::string::npos) return line.substr(value + 3);
    }
    return "";
}

TEST(Spooler, PdfJobIsConvertedByTheSpoolerAndPrintedOnTheSidesAsked) {
    CupsServer server;
    if (!server.unavailable().empty())
        GTEST_SKIP() << "CUPS cannot run here: " << server.unavailable();
    if (testing::find_program("ipptool").empty())
        GTEST_SKIP() << "ipptool is not installed (Debian package cups-ipp-utils)";
    // A stopped queue keeps its jobs, with the options they came with, for the asking; the
    // device is never reached.
    BinaryResult admin =
        server.run_client("lpadmin", {"-p", kQueue, "-E", "-v", "socket://127.0.0.1:9"});
    ASSERT_EQ(admin.status, 0) << admin.standard_error << server.error_log();
    admin = server.run_client("lpadmin", {"-d", kQueue});
    ASSERT_EQ(admin.status, 0) << admin.standard_error << server.error_log();
    admin = server.run_client("cupsdisable", {kQueue});
    ASSERT_EQ(admin.status, 0) << admin.standard_error << server.error_log();

    TempDir dir;
    dir.write("job.txt", "a line\n");
    dir.write("job.test", kJobAttributesRequest);
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment.erase("JETLIST_PRN");
    environment.merge(server.client_environment());
    // The runs' jobs are numbered 1, 2, ... in turn.
    const struct {
        std::vector<std::string> words;
        std::string format;    // as lp supplied it
        std::string detected;  // what the scheduler found the document to be
        std::string sides;     // none when the job asks for nothing
    } cases[] = {
        {{"job.txt"}, "application/vnd.cups-raw", "", ""},
        {{"/DUI", "job.txt"}, "application/vnd.cups-raw", "", ""},
        {{"/PDF", "job.txt"}, "application/octet-stream", "application/pdf", ""},
        {{"/PDF", "/DUI", "job.txt"},
         "application/octet-stream",
         "application/pdf",
         "two-sided-long-edge"},
        {{"/PDF", "/DUI", "/L", "job.txt"},
         "application/octet-stream",
         "application/pdf",
         "two-sided-short-edge"},
    };
    int job_id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const BinaryResult result = testing::run_binary(dir.path(), c.words, environment);
        ASSERT_EQ(result.status, 0) << result.standard_error;
        const BinaryResult job =
            server.run_client("ipptool", {"-tv", "-d", "job_id=" + std::to_string(++job_id),
                                          server.queue_uri(kQueue), dir.file("job.test")});
        ASSERT_EQ(job.status, 0) << job.standard_output << job.standard_error;
        EXPECT_EQ(attribute(job.standard_output, "document-format-supplied"), c.format)
            << job.standard_output;
        EXPECT_EQ(attribute(job.standard_output, "sides"), c.sides) << job.standard_output;
        if (!c.detected.empty()) {
            EXPECT_EQ(attribute(job.standard_output, "document-format-detected"), c.detected)
                << job.standard_output;
        }
    }
}

TEST(Spooler, WithNoPrinterSetUpTheSpoolersMessageIsFollowedByWhatToDo) {
    CupsServer server;
    if (!server.unavailable().empty())
        GTEST_SKIP() << "CUPS cannot run here: " << server.unavailable();
    TempDir dir;
    dir.write("job.txt", "alpha\n");
    // A scheduler with no queue at all: lp has no default destination.
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment.erase("JETLIST_PRN");
    environment.merge(server.client_environment());
    const BinaryResult result = testing::run_binary(dir.path(), {"job.txt"}, environment);
    EXPECT_EQ(result.status, testing::kFailureStatus);
    EXPECT_EQ(result.standard_output, "\r\nNow printing file job.txt");
    // lp's message begins a line of its own under the geometry report.
    EXPECT_EQ(result.standard_error,
              std::string(testing::kDefaultGeometryReport) +
                  "\r\n\rlp: Error - No default destination.\n" +
                  testing::crlf("\a\n Printing to PRN failed\a\n" + std::string(kNoPrinterHint)));
}

}  // namespace
}  // namespace jetlist
