// Whole runs with /TOTAL in process: a file is read twice, standard input and pipes are kept
// for the second reading, and what goes wrong on the way is told once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/driver.h"
#include "support/expected_bytes.h"
#include "support/memory_run_io.h"

namespace jetlist {
namespace {

using testing::counted_header;
using testing::crlf;
using testing::MemoryRunIo;
using testing::numbered;

constexpr std::string_view kProgram = "/opt/bin/jetlist";

// The listing of such a file on pages of the default 57 body lines.
std::string listed(std::string_view name, int count) {
    const int pages = (count + 56) / 57;
    std::string out;
    for (int line = 1; line <= count; ++line) {
        if ((line - 1) % 57 == 0) {
            if (line > 1) out += "\f";
            out += counted_header(name, (line - 1) / 57 + 1, pages);
        }
        out += numbered(line, "line " + std::to_string(line) + "\n");
    }
    return out + "\f";
}

// Standard input holding the text; a pipe, which cannot be read twice, or a file.
void standard_input(MemoryRunIo& io, const std::string& text, bool piped = true) {
    io.write_file(std::string(testing::kStandardInputFile), text);
    io.file(std::string(testing::kStandardInputFile)).ordinary_file = !piped;
}

int run(MemoryRunIo& io, const std::vector<std::string>& words) {
    std::vector<std::string> arguments = {std::string(kProgram)};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return run_job(arguments, io);
}

const std::string kSetup(testing::kPortraitSetup);
const std::string kReset(testing::kPrinterReset);

TEST(PageCountRun, EachFileAndStandardInputShowTheirOwnCount) {
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "standard input is a pipe" : "standard input is a file");
        MemoryRunIo io;
        io.write_file("a.txt", testing::counted_lines(120));
        // A pipe cannot be read twice: it is kept in a file of the run's own.
        standard_input(io, testing::counted_lines(3), piped);
        EXPECT_EQ(run(io, {"/TOTAL", "a.txt", "-"}), 0) << io.error();
        EXPECT_EQ(io.file("PRN").output,
                  crlf(kSetup + listed("a.txt", 120) + listed("stdin", 3) + kReset));
        EXPECT_EQ(io.error(), "");
    }
}

TEST(PageCountRun, WhatGoesWrongIsToldOnceAndTheRestPrints) {
    {
        // The first reading fails after the file's lines: they are counted and printed, and
        // the failure is told once.
        MemoryRunIo io;
        io.write_file("a.txt", testing::counted_lines(2));
        io.file("a.txt").fail_at_end = true;
        EXPECT_EQ(run(io, {"/TOTAL", "a.txt"}), -1);
        EXPECT_EQ(io.file("PRN").output, crlf(kSetup + listed("a.txt", 2) + kReset));
        EXPECT_EQ(io.error(), crlf("\a\n Error reading a.txt\a\n"));
    }
    {
        // No file of its own for a pipe: it prints without its count.
        MemoryRunIo io;
        standard_input(io, "one\n");
        io.refuse(std::string(kScratchFileName));
        EXPECT_EQ(run(io, {"/TOTAL", "-"}), -1);
        EXPECT_EQ(io.file("PRN").output, crlf(kSetup + testing::header("stdin", 1) +
                                              numbered(1, "one\n") + "\f" + kReset));
        EXPECT_EQ(io.error(),
                  crlf("\a\n The pages of stdin could not be counted: Could not open /tmp: No "
                       "space left on device - it prints without its page count\a\n"));
    }
}

// A contents line at the default 115 columns.
std::string entry(const std::string& name, int page) {
    const std::string number = std::to_string(page);
    return name + " " + std::string(115 - name.size() - number.size() - 2, '.') + " " + number +
           "\n";
}

TEST(ContentsRun, TheContentsComeFirstAndNameTheFilesThatCanBeListed) {
    for (const bool totals : {false, true}) {
        SCOPED_TRACE(totals ? "with /TOTAL" : "without /TOTAL");
        MemoryRunIo io;
        io.write_file("a.txt", testing::counted_lines(120));
        standard_input(io, testing::counted_lines(3));
        std::vector<std::string> words = {"/TOC", "a.txt", "missing.txt", "-"};
        if (totals) words.insert(words.begin(), "/TOTAL");
        EXPECT_EQ(run(io, words), -1);
        const std::string contents_header =
            totals ? counted_header("Contents", 1, 1) : testing::header("Contents", 1);
        std::string a_listed = listed("a.txt", 120);
        std::string stdin_listed = listed("stdin", 3);
        if (!totals) {
            // The same pages with the plain headers.
            for (int page = 1; page <= 3; ++page) {
                const std::string counted = counted_header("a.txt", page, 3);
                a_listed.replace(a_listed.find(counted), counted.size(),
                                 testing::header("a.txt", page));
            }
            const std::string counted = counted_header("stdin", 1, 1);
            stdin_listed.replace(stdin_listed.find(counted), counted.size(),
                                 testing::header("stdin", 1));
        }
        EXPECT_EQ(io.file("PRN").output,
                  crlf(kSetup + contents_header + numbered(1, entry("a.txt", 2)) +
                       numbered(2, entry("stdin", 5)) + "\f" + a_listed + stdin_listed + kReset));
        EXPECT_EQ(io.error(), crlf("\a\n missing.txt was not found ! \a"));
        EXPECT_EQ(io.output(), crlf("\nNow printing file Contents\nNow printing file a.txt\nNow "
                                    "printing file stdin"));
    }
}

// Without a file of its own for a pipe, its pages cannot be counted: the contents would be
// wrong and are left out, and every file prints.
TEST(ContentsRun, AFileThatCannotBeCountedLeavesTheContentsOut) {
    MemoryRunIo io;
    io.write_file("a.txt", "alpha\n");
    standard_input(io, "one\n");
    io.refuse(std::string(kScratchFileName));
    EXPECT_EQ(run(io, {"/TOC", "a.txt", "-"}), -1);
    EXPECT_EQ(io.file("PRN").output,
              crlf(kSetup + testing::header("a.txt", 1) + numbered(1, "alpha\n") + "\f" +
                   testing::header("stdin", 1) + numbered(1, "one\n") + "\f" + kReset));
    EXPECT_NE(io.error().find("The pages of stdin could not be counted"), std::string::npos);
}

}  // namespace
}  // namespace jetlist
