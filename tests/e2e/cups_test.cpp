// Prints through a real CUPS scheduler: PRN with no JETLIST_PRN runs the system spooler, and
// the raw queue must hand the printer exactly the bytes of the listing.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>

#include "platform/loopback_listener.h"
#include "support/cups_server.h"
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

}  // namespace
}  // namespace jetlist
