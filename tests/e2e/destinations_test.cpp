// Runs the built program with PRN pointed at each kind of destination a user can name: a
// network printer, a spooler command and a device. What arrives must be exactly the listing
// that "/F" writes to "testPRN", and every failure must be reported.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <map>

#include "platform/loopback_listener.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::LoopbackListener;
using testing::PeerBehaviour;
using testing::RefusingPort;
using testing::TempDir;

using testing::kFailureStatus;
constexpr std::chrono::seconds kDeliveryLimit{20};
const std::string kGeometryReport(testing::kDefaultGeometryReport);
const std::string kPrintingFailed = "\a\r\n Printing to PRN failed\a\r\n";

// A few pages with a tab, a form feed and bytes beyond ASCII.
std::string small_job() {
    std::string text;
    for (int i = 1; i <= 70; ++i) text += "line " + std::to_string(i) + "\tof the job\n";
    return text + "\fafter the form feed \xc3\xa9\xff\n";
}

// Megabytes of listing: far more than a connection or a pipe takes in before its reader
// has to read.
std::string large_job() {
    std::string text;
    for (int i = 1; i <= 20000; ++i) text += std::to_string(i) + std::string(90, 'y') + "\n";
    return text;
}

// Lists job.txt in a fresh directory with JETLIST_PRN set to value.
BinaryResult print_to(const TempDir& dir, const std::string& text, const std::string& value) {
    dir.write("job.txt", text);
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["JETLIST_PRN"] = value;
    return testing::run_binary(dir.path(), {"job.txt"}, environment);
}

void expect_printed(const BinaryResult& result) {
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, "\r\nNow printing file job.txt");
    EXPECT_EQ(result.standard_error, kGeometryReport);
}

TEST(PrinterDestinations, NetworkPrinterReceivesExactlyTheListing) {
    const std::string text = small_job();
    LoopbackListener printer(AF_INET, PeerBehaviour::read_to_end);
    ASSERT_TRUE(printer.listening());
    TempDir dir;
    expect_printed(print_to(dir, text, "socket://" + printer.address()));
    ASSERT_TRUE(printer.finished_within(kDeliveryLimit));
    EXPECT_EQ(printer.received(), testing::test_file_listing("job.txt", text));
}

TEST(PrinterDestinations, SpoolerCommandReceivesExactlyTheListing) {
    const std::string text = small_job();
    TempDir dir;
    expect_printed(print_to(dir, text, "|cat >out.prn"));
    EXPECT_EQ(dir.read("out.prn"), testing::test_file_listing("job.txt", text));
}

TEST(PrinterDestinations, UnreachablePrinterEndsTheRunBeforeAnythingIsPrinted) {
    RefusingPort refused;
    const std::string refused_address = "127.0.0.1:" + std::to_string(refused.port());
    // Each value, and the line that names the target and the system's reason.
    const struct {
        std::string value;
        std::string detail;
    } cases[] = {
        {"socket://" + refused_address, refused_address + ": Connection refused"},
        {"/nonexistent-directory/printer.out",
         "/nonexistent-directory/printer.out: No such file or directory"},
        {"|", "|: command is empty"},  // an empty command takes the job and prints nothing
        {"|  ", "|  : command is empty"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BinaryResult result = print_to(dir, small_job(), c.value);
        EXPECT_EQ(result.status, kFailureStatus) << c.value;
        EXPECT_EQ(result.standard_output,
                  "\r\n\r Could not open \"PRN\" - no printer is reachable there\r\n")
            << c.value;
        EXPECT_EQ(result.standard_error, "\r\n (" + c.detail + ")\r\n") << c.value;
    }
}

TEST(PrinterDestinations, FailedDeliveryIsReportedOnceAndEndsWith255) {
    LoopbackListener hangs_up(AF_INET, PeerBehaviour::close_at_once);
    ASSERT_TRUE(hangs_up.listening());
    const struct {
        std::string value;
        std::string text;
    } cases[] = {
        {"socket://" + hangs_up.address(), large_job()},  // the printer closes at once
        {"|cat >/dev/null; exit 3", small_job()},         // the spooler takes it and fails
        {"/dev/full", small_job()},                       // the device takes nothing
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BinaryResult result = print_to(dir, c.text, c.value);
        EXPECT_EQ(result.status, kFailureStatus) << c.value;
        EXPECT_EQ(result.standard_output, "\r\nNow printing file job.txt") << c.value;
        EXPECT_EQ(result.standard_error, kGeometryReport + kPrintingFailed) << c.value;
    }
}

}  // namespace
}  // namespace jetlist
