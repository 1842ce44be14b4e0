// The CUPS filter inside a real scheduler: the queue's device is a file and its driver passes
// a PDF through, so the file holds what the filter made of a text job, and a PDF job as it
// came.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/cups_server.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::CupsServer;
using testing::PdfPage;
using testing::TempDir;

// The same name goes to lpadmin, to lp and to the wait for the job's end, so a job is looked for
// on the queue it was sent to.
constexpr const char* kQueue = "listings";

// A printer that takes PDF as it is.
constexpr const char* kPassThroughPpd =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"PDFFILE.PPD\"\n"
    "*Manufacturer: \"Test\"\n"
    "*Product: \"(PDF file)\"\n"
    "*ModelName: \"PDF file\"\n"
    "*ShortNickName: \"PDF file\"\n"
    "*NickName: \"PDF file\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n"
    "*ColorDevice: True\n"
    "*DefaultColorSpace: RGB\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 -\"\n"
    "*OpenUI *PageSize: PickOne\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter: \"\"\n"
    "*PageSize A4: \"\"\n"
    "*CloseUI: *PageSize\n"
    "*DefaultPageRegion: Letter\n"
    "*PageRegion Letter: \"\"\n"
    "*PageRegion A4: \"\"\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n"
    "*ImageableArea A4: \"0 0 595 842\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter: \"612 792\"\n"
    "*PaperDimension A4: \"595 842\"\n";

// Five lines, the second blank: the tests expect them numbered 1 to 5 and look up the fonts of
// "return" and "main", so a change here changes those expectations too.
constexpr const char* kProgram =
    "#include <stdio.h>\n"
    "\n"
    "int main(void) {\n"
    "    return puts(\"hello\");\n"
    "}\n";

// A page's lines, its header first.
std::vector<std::string> page_lines(const PdfPage& page) {
    // The range from 0 to the full width takes the page as a single column. Runs of blanks come
    // back as one, which is why the expected lines show no indentation.
    return testing::pdf_lines(page, 0, page.width);
}

// A scheduler with the built filter and one queue that prints into a file.
class CupsFilter : public ::testing::Test {
  protected:
    // A skip or a failed assertion here keeps the test's body from running, so the tests can count
    // on a working queue and on the tools that read its output.
    void SetUp() override {
        if (!server_.unavailable().empty())
            GTEST_SKIP() << "CUPS cannot run here: " << server_.unavailable();
        if (testing::find_program("ipptool").empty())
            GTEST_SKIP() << "ipptool is not installed (Debian package cups-ipp-utils)";
        if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
        dir_.write("queue.ppd", kPassThroughPpd);
        // After -p, -E enables the queue and lets it accept jobs; before it, lpadmin would take
        // the same option as a request for encryption. The PPD has to be written by then, since -P
        // reads it.
        const BinaryResult admin = server_.run_client(
            "lpadmin",
            {"-p", kQueue, "-E", "-v", "file://" + printed(), "-P", dir_.file("queue.ppd")});
        ASSERT_EQ(admin.status, 0) << admin.standard_error << server_.error_log();
    }

    // The queue's device, one file for all jobs: a test has to read it before it sends the next
    // job, whose output takes its place.
    std::string printed() const { return server_.file("spool/printed"); }

    // Sends one job with lp; the state it ended in.
    std::string print(const std::vector<std::string>& words) {
        std::vector<std::string> arguments = {"-d", kQueue};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const BinaryResult sent = testing::run_program_copy(
            testing::find_program("lp"), dir_.path(), arguments, server_.client_environment());
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value; the callers assert on the state instead.
        EXPECT_EQ(sent.status, 0) << sent.standard_error << server_.error_log();
        // The id is counted here, not read from lp's output: the first call waits for job 1, the
        // second for job 2. This holds only while a test sends its jobs through this method.
        const std::string state = server_.wait_for_job(kQueue, ++job_id_);
        EXPECT_FALSE(state.empty()) << "the job did not end in time\n" << server_.error_log();
        return state;
    }

    // The server's whole log, not just the last job's part.
    std::string log_of_job() const { return server_.error_log(); }

    CupsServer server_{CupsServer::Filters::with_jetlist};
    TempDir dir_;
    // Each test gets a new fixture, and with it a new server and a count that starts over.
    int job_id_ = 0;
};

TEST_F(CupsFilter, ATextJobPrintsAsTheListingOfItsFileUnderItsName) {
    dir_.write("hello.c", kProgram);
    ASSERT_EQ(print({"hello.c"}), "completed") << log_of_job();
    const std::vector<PdfPage> pages = testing::read_pdf(printed());
    ASSERT_EQ(pages.size(), 1U) << log_of_job();
    EXPECT_LT(pages[0].width, pages[0].height);
    EXPECT_EQ(page_lines(pages[0]),
              (std::vector<std::string>{"File: hello.c Thu Jan 01 00:00:00 1970 Page:001",
                                        "1 #include <stdio.h>", "2", "3 int main(void) {",
                                        "4 return puts(\"hello\");", "5 }"}))
        << log_of_job();
    // The words as a shell leaves -o jetlist="/N /C..." to lp.
    ASSERT_EQ(print({"-o", "jetlist=/N /Cmine", "hello.c"}), "completed") << log_of_job();
    // Read again, as the file now holds the second job: /N takes the line numbers away and /C puts
    // its text before the page number.
    const std::vector<PdfPage> plain = testing::read_pdf(printed());
    ASSERT_EQ(plain.size(), 1U) << log_of_job();
    EXPECT_EQ(page_lines(plain[0]).front(), "File: hello.c Thu Jan 01 00:00:00 1970 mine Page:001");
    EXPECT_EQ(page_lines(plain[0]).at(1), "#include <stdio.h>");
    // Copies are the scheduler's: the filter writes one.
    ASSERT_EQ(print({"-n", "2", "-o", "landscape", "hello.c"}), "completed") << log_of_job();
    const std::vector<PdfPage> landscape = testing::read_pdf(printed());
    ASSERT_EQ(landscape.size(), 1U) << log_of_job();
    EXPECT_GT(landscape[0].width, landscape[0].height);
}

TEST_F(CupsFilter, PrettyprintMakesTheKeywordsBold) {
    dir_.write("hello.c", kProgram);
    // Both settings run, so bold type is shown to come from the option and not from the font the
    // listing has anyway.
    for (const bool pretty : {true, false}) {
        SCOPED_TRACE(pretty);
        ASSERT_EQ(print({"-o", pretty ? "prettyprint" : "noprettyprint", "hello.c"}), "completed")
            << log_of_job();
        std::string return_font;
        std::string main_font;
        for (const testing::PdfSpan& span : testing::pdf_spans(printed())) {
            // Searched as a part of the span's text, since a span may hold more than the one word.
            if (span.text.find("return") != std::string::npos) return_font = span.font;
            if (span.text.find("main") != std::string::npos) main_font = span.font;
        }
        // Bold has to be there exactly when pretty is true; "main", an ordinary name, stays
        // regular in both runs.
        EXPECT_EQ(return_font.find("DejaVuSansMono-Bold") != std::string::npos, pretty)
            << return_font;
        EXPECT_EQ(main_font.find("Bold"), std::string::npos) << main_font;
    }
}

TEST_F(CupsFilter, APdfJobDoesNotGoThroughTheFilter) {
    dir_.write("hello.c", kProgram);
    ASSERT_EQ(print({"hello.c"}), "completed") << log_of_job();
    // Kept in memory before the second job overwrites the file; equal bytes afterwards show that
    // the PDF was passed on unchanged.
    const std::string listing = testing::read_file(printed());
    dir_.write("listing.pdf", listing);
    ASSERT_EQ(print({"listing.pdf"}), "completed") << log_of_job();
    EXPECT_EQ(testing::read_file(printed()), listing);
}

// The length 11 (1 + 3 + 3 + 4 bytes) is given because the string would otherwise end at its first
// NUL. The literal is split after \x7f, or the E would be read as another hex digit.
TEST_F(CupsFilter, ABinaryJobFailsWithItsReasonInTheLog) {
    // Sent as text, which the scheduler would not have found it to be.
    dir_.write("binary.txt", std::string("\x7f"
                                         "ELF\2\1\1\0\0\0\0",
                                         11) +
                                 "text\n");
    // lp itself succeeds, as print expects; the failure shows only in the state the job ends in.
    EXPECT_EQ(print({"-o", "document-format=text/plain", "binary.txt"}), "processing-stopped");
    EXPECT_NE(log_of_job().find("[Job 1] The job is not text (it holds NUL bytes): it is not "
                                "listed\n"),
              std::string::npos)
        << log_of_job();
}

// The filter as the scheduler runs it, but by hand: the queue's name, the job's id, user,
// title, copies and options, and the document's file.
TEST(CupsFilterProgram, SaysWhatBecameOfTheJobInTheSchedulersLines) {
    TempDir dir;
    dir.write("empty.txt", "");
    dir.write("notes.txt", "first\nsecond\n");
    const std::string program = JETLIST_CUPS_FILTER_BINARY;
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string log;
    } cases[] = {
        {{"1", "user", "empty.txt", "1", "", "empty.txt"},
         1,
         "ERROR: The job is empty: there is no text to list\n"},
        {{"1", "user", "gone.txt", "1", "", "gone.txt"},
         1,
         "ERROR: The job's document could not be read: Could not open gone.txt: No such file or "
         "directory\n"},
        {{"1", "user", "notes"},
         1,
         "ERROR: Usage: " + program + " job-id user title copies options [file]\n"},
        {{"1", "user", "notes", "1", "jetlist='gone.txt /N'", "notes.txt"},
         0,
         "INFO: gone.txt in the jetlist option is no option word: it is ignored\n"
         "INFO: source characters per line 115, source lines per page 57\n"
         "INFO: Now printing file notes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // The documents are named relative to the directory the program runs in.
        const BinaryResult result = testing::run_program_copy(
            program, dir.path(), c.arguments, testing::fixed_environment(dir.path()));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.standard_error, c.log);
        // A failed job must write nothing to standard output, and so leaves no PDF to read.
        if (c.status != 0) {
            EXPECT_EQ(result.standard_output, "");
            continue;
        }
        dir.write("notes.pdf", result.standard_output);
        const std::vector<PdfPage> pages = testing::read_pdf(dir.file("notes.pdf"));
        ASSERT_EQ(pages.size(), 1U);
        // The header shows the title argument, "notes", not the file's name, "notes.txt"; the
        // lines have no numbers because /N still counts after the ignored word.
        EXPECT_EQ(page_lines(pages[0]),
                  (std::vector<std::string>{"File: notes Mon Jan 05 09:07:03 1998 Page:001",
                                            "first", "second"}));
    }
}

}  // namespace
}  // namespace jetlist
