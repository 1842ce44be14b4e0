// Emphasis (/K) at its edges: hostile inputs held to a budget, an interruption during
// highlighting, the highlighter's state over long lines and the lines before /H, and a run
// without the emphasis module.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/unloadable_module.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::crlf;
using testing::header;
using testing::numbered;
using testing::run_binary;
using testing::TempDir;

using testing::kBold;
using testing::kItalic;
using testing::kMedium;
using testing::kUpright;

std::string cut_message(const std::string& name) {
    return std::string(testing::kDefaultGeometryReport) + "\a\r\n Syntax emphasis of " + name +
           " took too long: the rest of the file prints without it\a\r\n";
}

// A shell word after an unclosed "[" costs the library about 0.1 s a line, however short.
std::string slow_shell_script(std::size_t size) {
    std::string text = "#!/bin/sh\n";
    for (int i = 0; text.size() < size; ++i) {
        text += "echo [abcdefghijklmnopqrstuvwxyz" + std::to_string(i) + "\nif true; then exit " +
                std::to_string(i) + "; fi\n";
    }
    return text;
}

// Template substitutions left open on every line: each line nests deeper, and the cost of
// a line grows with the depth.
std::string nested_javascript(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "x" + std::to_string(i) + " = `${`${(\n";
    return text;
}

std::string last_lines(const std::string& job, std::size_t count) {
    std::size_t at = job.size();
    for (std::size_t n = 0; n <= count && at != std::string::npos && at > 0; ++n) {
        at = job.rfind("\r\n", at - 1);
    }
    return at == std::string::npos ? job : job.substr(at);
}

TEST(EmphasisEdges, HostileInputsStopBeingHighlightedAndSaySoOnce) {
    struct Case {
        std::string name;
        std::string text;
    } cases[] = {
        {"slow.sh", slow_shell_script(82000)},
        {"nested.js", nested_javascript(480000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write(c.name, c.text);
        ASSERT_EQ(run_binary(dir.path(), {"/T999999999", c.name}).status, 0);
        const std::string plain = dir.read("prn.out");
        const auto start = std::chrono::steady_clock::now();
        const BinaryResult emphasised = run_binary(dir.path(), {"/K", "/T999999999", c.name});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(emphasised.status, 0);
        EXPECT_EQ(emphasised.standard_error, cut_message(c.name));
        // Before the budget, minutes; the budget is about five seconds of work at most.
        EXPECT_LT(took, std::chrono::seconds(60));
        // The file's end printed plain.
        EXPECT_EQ(last_lines(dir.read("prn.out"), 40), last_lines(plain, 40));
    }
}

TEST(EmphasisEdges, AnInterruptionDuringHighlightingEndsTheRunAtOnce) {
    TempDir dir;
    std::vector<std::string> words = {"/K"};
    // Each file costs a tenth of a second at least before its budget stops it.
    for (int i = 0; i < 60; ++i) {
        const std::string name = "slow" + std::to_string(i) + ".sh";
        dir.write(name, slow_shell_script(70000));
        words.push_back(name);
    }
    testing::BinaryProcess run(dir.path(), words, testing::fixed_environment(dir.path()));
    // Highlighting is under way once the first file said it stopped.
    for (int waited = 0;
         run.standard_error().find("took too long") == std::string::npos && waited < 30000;
         waited += 10) {
        testing::pause_ms(10);
    }
    run.send_signal(SIGTERM);
    const std::optional<int> status = run.wait_end(3000);
    ASSERT_TRUE(status.has_value()) << "the run goes on highlighting";
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_NE(run.standard_error().find("The job was cancelled"), std::string::npos)
        << run.standard_error();
}

TEST(EmphasisEdges, TheHighlighterFollowsALongLineAndTheLinesBeforeTheRange) {
    TempDir dir;
    // "return" past the first 4 KiB read of the line is still in its comment.
    std::string comment = "// ";
    while (comment.size() < 5000) comment += "word ";
    dir.write("long.c", comment + "return 0;\nreturn 1;\n");
    ASSERT_EQ(run_binary(dir.path(), {"/K", "long.c"}).status, 0);
    const std::string job = dir.read("prn.out");
    EXPECT_EQ(job.find(kBold), job.find(kBold + "return" + kMedium + " 1;")) << job;
    const std::size_t end = job.find("return 0;");
    ASSERT_NE(end, std::string::npos);
    const std::size_t line_start = job.rfind("\r\n", end);
    EXPECT_NE(job.substr(line_start, end - line_start).find(kItalic), std::string::npos) << job;

    // Lines before /H are not printed but open the comment the range begins in.
    dir.write("range.c", "/*\nreturn 1;\n*/\nreturn 2;\n");
    const BinaryResult range = run_binary(dir.path(), {"/K", "/H2", "range.c"});
    ASSERT_EQ(range.status, 0) << range.standard_error;
    EXPECT_EQ(dir.read("prn.out"),
              crlf(std::string(testing::kPortraitSetup) + header("range.c", 1) +
                   numbered(2, kItalic + "return 1;" + kUpright + "\n") +
                   numbered(3, kItalic + "*/" + kUpright + "\n") +
                   numbered(4, kBold + "return" + kMedium + " 2;\n") + "\f" +
                   std::string(testing::kPrinterReset)));
}

TEST(EmphasisEdges, WithoutTheModuleTheRunSaysWhyOnceAndPrintsPlain) {
    TempDir dir;
    const std::string program = dir.file("jetlist");
    std::filesystem::copy_file(testing::binary_path(), program);
    dir.write("a.c", "int main(void) { return 0; }\n");
    ASSERT_EQ(run_binary(dir.path(), {"a.c"}).status, 0);
    const std::string plain = dir.read("prn.out");
    testing::for_each_unloadable_module(dir, "jetlist-syntax.so", [&](const auto& c) {
        for (const std::string emphasis : {"/K", "/K\"c\""}) {
            SCOPED_TRACE(emphasis + (c.broken ? " broken" : " missing"));
            const BinaryResult result = testing::run_program_copy(
                program, dir.path(), {emphasis, "a.c"}, testing::fixed_environment(dir.path()));
            EXPECT_EQ(result.status, 0);
            // No module at all is a package to install; a module that does not load says why.
            const std::string why =
                c.broken ? "Syntax emphasis is not available: " + c.path +
                               " could not be loaded (" + c.reason + ")"
                         : "Syntax emphasis is not installed: " + c.path +
                               " is missing - install the package jetlist-syntax (apt install "
                               "jetlist-syntax)";
            EXPECT_EQ(result.standard_error,
                      std::string(testing::kDefaultGeometryReport) + "\a\r\n " + why + "\a\r\n");
            EXPECT_EQ(dir.read("prn.out"), plain);
        }
    });
}

}  // namespace
}  // namespace jetlist
