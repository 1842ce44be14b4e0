// Standing options from "options.djp" and "charset.djp", end to end.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

// The set-up that opens the job in prn.out (or another destination file).
std::string setup_of(const std::string& job) {
    // The cut falls at the first page header, eight blanks and "File:". Without a header, find
    // gives npos and the whole job is returned, so a comparison then shows all of it.
    return job.substr(0, job.find("        File:"));
}

TEST(OptionFilesEndToEnd, FileLinesComeFirstAndTheCommandLineOverrides) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    // Only lines that begin with a slash are options, so the blank before /R makes that line a
    // remark like the first.
    dir.write("options.djp", "remark line\n/W1\n/L\n /R\n");
    // The carriage return must not become part of the word, or /PC-8 would not be recognised.
    dir.write("charset.djp", "/PC-8\r\n");
    auto environment = testing::fixed_environment(dir.path());
    // Each printer gets its own file, so the test can tell whether /W1 from the file or /W2 from
    // the command line chose the destination.
    environment["JETLIST_LPT1"] = dir.file("lpt1.out");
    environment["JETLIST_LPT2"] = dir.file("lpt2.out");
    const BinaryResult result = run_binary(dir.path(), {"/W2", "a.txt"}, environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_FALSE(dir.exists("lpt1.out"));
    // Landscape from the file stays; the symbol set follows the orientation.
    EXPECT_EQ(setup_of(dir.read("lpt2.out")), "\x1b&l1O\x1b(10U\x1b(s16.5H");
}

TEST(OptionFilesEndToEnd, TheCurrentDirectoryHidesTheProgramsDirectory) {
    TempDir dir;
    const std::string program_dir = dir.file("bin");
    std::filesystem::create_directory(program_dir);
    // The program runs from a copy, so that option files can lie beside it without touching the
    // build directory.
    std::filesystem::copy_file(testing::binary_path(), program_dir + "/jetlist");
    dir.write("bin/options.djp", "/L\n");
    dir.write("bin/charset.djp", "/German\n");
    const std::string work = dir.file("work");
    std::filesystem::create_directory(work);
    dir.write("work/a.txt", "text\n");

    auto environment = testing::fixed_environment(work);
    // The working directory has no option files yet, so both come from bin: /L gives l1O and
    // /German gives (1G.
    BinaryResult result =
        testing::run_program_copy(program_dir + "/jetlist", work, {"a.txt"}, environment);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(setup_of(dir.read("work/prn.out")), "\x1b&l1O\x1b(1G\x1b(s16.5H");

    // The search is made for each file name separately. This options.djp replaces the one in bin
    // whole, not line by line, so /L is gone and l0O returns; charset.djp is still found in bin,
    // so (1G stays.
    dir.write("work/options.djp", "/CPI12\n");
    result = testing::run_program_copy(program_dir + "/jetlist", work, {"a.txt"}, environment);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(setup_of(dir.read("work/prn.out")), "\x1b&l0O\x1b(1G\x1b(s12H");
}

TEST(OptionFilesEndToEnd, ARejectedLineEndsTheRunBeforeTheCommandLine) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    dir.write("options.djp", "/L\n/Q\n/R\n");
    const BinaryResult result = run_binary(dir.path(), {"/?", "a.txt"});
    EXPECT_EQ(result.status, testing::kFailureStatus);
    // The line after the message names where the word stands.
    EXPECT_EQ(result.standard_error,
              "\a\r\n Unknown option /Q - program aborted!\a\r\n (options.djp, line 2)\r\n");
    // Nothing printed here means that /? on the command line was not acted on.
    EXPECT_EQ(result.standard_output, "");
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(OptionFilesEndToEnd, ALastLineWithoutLineEndCounts) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    // The set-up below differs from the default only in its symbol set, (10U, which proves the
    // unfinished line was read.
    dir.write("charset.djp", "/PC-8");
    EXPECT_EQ(run_binary(dir.path(), {"a.txt"}).status, 0);
    EXPECT_EQ(setup_of(dir.read("prn.out")), "\x1b&l0O\x1b(10U\x1b(s16.5H");
}

}  // namespace
}  // namespace jetlist
