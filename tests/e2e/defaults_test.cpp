// What a run does when the words leave it open: standard input listed when no file word is
// given, a PDF for an output file named so, the system's paper for a PDF, and what a failed
// spooler tells a user with no printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::crlf;
using testing::run_binary;
using testing::run_binary_reading;
using testing::TempDir;

// Two short lines, the second led by a tab; the listing fits on one page, which the page count in
// the paper test relies on.
constexpr std::string_view kText = "alpha\n\tbeta\n";

// The whole of a run: its status, both streams and every file it may write.
struct RunOutputs {
    BinaryResult result;
    // Holds the bytes of prn.out after the run, or nothing when the run left no such file.
    std::string printer;
    std::string test_file;

    // EXPECT_EQ needs this operator, and it compares field by field: a field added to the struct
    // but not here could differ between two runs without failing a test.
    bool operator==(const RunOutputs& other) const {
        return result.status == other.result.status &&
               result.standard_output == other.result.standard_output &&
               result.standard_error == other.result.standard_error && printer == other.printer &&
               test_file == other.test_file;
    }
};

// The run must be over before the files are read. It is, because callers pass the run itself as
// the argument, which is evaluated before this body. A missing file and an empty one both come
// back as an empty string, so the two look alike in a comparison.
RunOutputs outputs_of(const TempDir& dir, BinaryResult result) {
    return {std::move(result), dir.exists("prn.out") ? dir.read("prn.out") : "",
            dir.exists("testPRN") ? dir.read("testPRN") : ""};
}

// GoogleTest picks this up to print a failed comparison. The two files are given by size only, so
// runs whose files differ in content but not in length print the same here.
std::ostream& operator<<(std::ostream& out, const RunOutputs& run) {
    return out << "status " << run.result.status << "\nout: " << run.result.standard_output
               << "\nerr: " << run.result.standard_error << "\nprinter: " << run.printer.size()
               << " bytes, testPRN: " << run.test_file.size() << " bytes";
}

TEST(Defaults, DataOnStandardInputIsListedWhenNoFileWordIsGiven) {
    const struct {
        std::vector<std::string> words;
        // The same words with "-" added, which names standard input openly. In the last case "-"
        // keeps that meaning even after "--".
        std::vector<std::string> same_as;
    } cases[] = {
        {{}, {"-"}},
        {{"/F"}, {"/F", "-"}},
        {{"/L", "--"}, {"/L", "--", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TempDir dir;
        dir.write("input.txt", std::string(kText));
        const RunOutputs implied =
            outputs_of(dir, run_binary_reading(dir.path(), c.words, dir.file("input.txt")));
        // A directory of its own, so that a prn.out or testPRN left by the first run cannot pass
        // for output of the second.
        TempDir explicit_dir;
        explicit_dir.write("input.txt", std::string(kText));
        const RunOutputs named = outputs_of(
            explicit_dir,
            run_binary_reading(explicit_dir.path(), c.same_as, explicit_dir.file("input.txt")));
        // Equality alone would also hold for two runs that failed in the same way, so success is
        // checked separately.
        EXPECT_EQ(implied.result.status, 0) << implied;
        EXPECT_EQ(implied, named);
    }
}

TEST(Defaults, APipeOnStandardInputIsListedAndNullOrNothingShowsTheUsage) {
    TempDir dir;
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    // A shell is run instead of the program because it has to build the pipe. The doubled
    // backslash leaves \n for printf to turn into the newline, and /F sends the listing to
    // testPRN.
    const BinaryResult piped = testing::run_program_copy(
        "/bin/sh", dir.path(), {"-c", "printf 'alpha\\n' | " + testing::binary_path() + " /F"},
        environment);
    // A pipeline's status is that of its last command, here the listing program and not printf.
    EXPECT_EQ(piped.status, 0) << piped.standard_error;
    EXPECT_EQ(piped.standard_output, "\r\nNow printing file stdin");
    EXPECT_EQ(dir.read("testPRN"),
              crlf(std::string(testing::kPortraitSetup) + testing::header("stdin", 1) +
                   testing::numbered(1, "alpha\n") + "\f\x1b" + "E"));

    const std::string usage = testing::usage_before_pause() + testing::usage_after_pause();
    // The second input stands for a run started through run_binary, with no input file handed
    // over.
    for (const std::string& input : {std::string("/dev/null"), std::string()}) {
        SCOPED_TRACE(input.empty() ? "no standard input" : input);
        TempDir empty;
        const BinaryResult result = input.empty() ? run_binary(empty.path(), {})
                                                  : run_binary_reading(empty.path(), {}, input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.standard_output, usage);
        // Showing the usage must not start a job, so not even an empty printer file may appear.
        EXPECT_FALSE(empty.exists("prn.out"));
    }
}

// The output file after a run of those words on a.txt.
std::string output_file_of(const std::vector<std::string>& words, const std::string& file,
                           const std::map<std::string, std::string>& variables = {}) {
    TempDir dir;
    dir.write("a.txt", std::string(kText));
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    // Applied last, so a variable given by the caller replaces a fixed one of the same name.
    for (const auto& [name, value] : variables) environment[name] = value;
    std::vector<std::string> all = words;
    all.emplace_back("a.txt");
    const BinaryResult result = run_binary(dir.path(), all, environment);
    // An ASSERT cannot be used in a function that returns a value, so after a failed run the code
    // goes on to the file check below.
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // The directory is deleted on return, so the content is handed back and not a path. A file
    // that was never written gives an empty string, which fails against any real listing.
    return dir.exists(file) ? dir.read(file) : "";
}

TEST(Defaults, AnOutputFileNamedPdfGetsAPdfUnlessTheWordsChooseOtherwise) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf");
    // The cases below are compared with this PDF byte for byte, so it has to be sound itself. The
    // comparison also means that the output file's name, out.pdf or out.PDF, must not show in the
    // content.
    testing::expect_valid_pdf(pdf);
    const std::string pcl = testing::test_file_listing("a.txt", std::string(kText));
    // Only the last extension counts, in either case: out.PDF gives a PDF, out.pdf.txt does not. A
    // page-language word overrides the name, and of two such words the later one wins.
    const struct {
        std::vector<std::string> words;
        std::string file;
        std::string expected;
    } cases[] = {
        {{"/Oout.pdf"}, "out.pdf", pdf},
        {{"/Oout.PDF"}, "out.PDF", pdf},
        {{"/Oout.pcl"}, "out.pcl", pcl},
        {{"/Oout.pdf.txt"}, "out.pdf.txt", pcl},
        // The later destination word decides, and with it what the job is.
        {{"/Oout.pdf", "/F"}, "testPRN", pcl},
        {{"/F", "/Oout.pdf"}, "out.pdf", pdf},
        // The long forms: -o is /O, and --pcl is a page-language word as /PDF is.
        {{"-o", "out.pdf"}, "out.pdf", pdf},
        {{"--output=out.pdf", "--pcl"}, "out.pdf", pcl},
        {{"--pcl", "--pdf", "-oout.pdf"}, "out.pdf", pdf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        EXPECT_EQ(output_file_of(c.words, c.file), c.expected);
    }
}

TEST(Defaults, APdfWithoutAPaperWordTakesTheSystemsPaperAndPclKeepsItsBytes) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string letter = output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf");
    const std::string a4 = output_file_of({"/PDF", "/PA", "/Oout.pdf"}, "out.pdf");
    const std::string legal = output_file_of({"/PDF", "/PL", "/Oout.pdf"}, "out.pdf");
    // If both papers gave the same bytes, the cases below could not tell which one was used.
    ASSERT_NE(a4, letter);
    // The variable's value is matched without regard to case, a name such as b5 falls back to
    // letter, and a paper word beats the variable in either spelling.
    const struct {
        std::string papersize;
        std::vector<std::string> words;
        std::string expected;
    } cases[] = {
        {"a4", {}, a4},
        {"A4", {}, a4},
        {"legal", {}, legal},
        {"Letter", {}, letter},
        {"b5", {}, letter},
        {"a4", {"/PL"}, legal},
        {"legal", {"/PA"}, a4},
        {"a4", {"--paper=letter"}, letter},
        {"letter", {"--paper=a4"}, a4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.papersize + " " + ::testing::PrintToString(c.words));
        std::vector<std::string> words = {"/PDF", "/Oout.pdf"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(output_file_of(words, "out.pdf", {{"PAPERSIZE", c.papersize}}), c.expected);
    }
    TempDir file;
    // The PDF goes back into a file because read_pdf takes a path.
    file.write("a4.pdf", output_file_of({"/PDF", "/Oout.pdf"}, "out.pdf", {{"PAPERSIZE", "a4"}}));
    const std::vector<testing::PdfPage> pages = testing::read_pdf(file.file("a4.pdf"));
    ASSERT_EQ(pages.size(), 1U);
    // PDF sizes are in points, 72 to the inch: A4 is 210 by 297 mm, so 210 / 25.4 * 72 = 595.3 and
    // 297 / 25.4 * 72 = 841.9. Letter, 612 by 792, lies far outside the tolerance.
    EXPECT_NEAR(pages[0].width, 595.3, 0.5);
    EXPECT_NEAR(pages[0].height, 841.9, 0.5);

    EXPECT_EQ(output_file_of({"/Oout.pcl"}, "out.pcl", {{"PAPERSIZE", "a4"}}),
              testing::test_file_listing("a.txt", std::string(kText)));
}

// A spooler that has no printer: lp reads the job and says so on standard error, status 1.
constexpr std::string_view kFakeSpooler =
    "#!/bin/sh\n"
    "/bin/cat >/dev/null\n"
    "echo 'lp: Error - No default destination.' >&2\n"
    "exit 1\n";

TEST(Defaults, AFailedSpoolerSaysHowToLookAtTheListingOrNameAPrinter) {
    // Spelled out in full, so that a change to the wording the user sees fails here.
    const std::string hint = crlf(
        " No printer is set up to take the job, or the spooler refused it.\n"
        " To look at the listing instead:  jetlist --pdf -o listing.pdf FILE\n"
        " To name a printer:  JETLIST_PRN='|lp -d QUEUE', or make a queue the default with "
        "lpoptions -d QUEUE\n");
    const std::string report(testing::kDefaultGeometryReport);
    const struct {
        const char* name;
        // When false, bin stays empty and the run ends before it announces the file, so neither
        // that line nor the geometry report is expected.
        bool spooler_there;
        std::string standard_output;
        std::string standard_error;
    } cases[] = {
        // The spooler's own message begins a line of its own, under the geometry report.
        {"lp fails", true, "\r\nNow printing file a.txt",
         report + "\r\n\rlp: Error - No default destination.\n" +
             crlf("\a\n Printing to PRN failed\a\n") + hint},
        {"no lp", false, crlf("\n\r Could not open \"PRN\" - no printer is reachable there\n"),
         crlf("\n (lp -s -o raw: lp not found)\n") + hint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.txt", std::string(kText));
        std::filesystem::create_directory(dir.file("bin"));
        if (c.spooler_there) {
            dir.write("bin/lp", std::string(kFakeSpooler));
            // A script without the execute bit could not be started as lp, and the case would no
            // longer test a spooler that runs and then fails.
            ASSERT_EQ(::chmod(dir.file("bin/lp").c_str(), 0755), 0);
        }
        std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
        environment.erase("JETLIST_PRN");
        // The search path holds this directory alone, so an lp installed on the machine is not
        // found. For the same reason the fake script calls cat by its full path.
        environment["PATH"] = dir.file("bin");
        const BinaryResult result = run_binary(dir.path(), {"a.txt"}, environment);
        EXPECT_EQ(result.status, testing::kFailureStatus);
        EXPECT_EQ(result.standard_output, c.standard_output);
        EXPECT_EQ(result.standard_error, c.standard_error);
    }
}

}  // namespace
}  // namespace jetlist
