#include "cups_filter/filter_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jetlist::cups_filter {
namespace {

using Words = std::vector<std::string>;

TEST(FilterWords, TranslatesTheJobsOptionsIntoOptionWords) {
    const struct {
        const char* options;
        const char* content_type;
        Words words;  // before the PDF to standard output
    } cases[] = {
        {"", "text/plain", {}},
        {"prettyprint", "text/plain", {"/K"}},
        {"prettyprint", "application/x-csource", {"/K\"C\""}},
        {"prettyprint=true", "application/x-shell", {"/K\"Bash\""}},
        {"prettyprint", "application/x-perl", {"/K\"Perl\""}},
        {"noprettyprint", "application/x-csource", {}},
        {"prettyprint=false", "text/plain", {}},
        {"landscape", "text/plain", {"/L"}},
        {"orientation-requested=4", "text/plain", {"/L"}},
        {"orientation-requested=3", "text/plain", {}},
        {"nolandscape", "text/plain", {}},
        {"cpi=10", "text/plain", {"/CPI10"}},
        {"cpi=12", "text/plain", {"/CPI12"}},
        {"cpi=16.5", "text/plain", {"/CPI16"}},
        {"cpi=20", "text/plain", {"/CPI20"}},
        {"cpi=15", "text/plain", {}},
        {"lpi=8", "text/plain", {"/S"}},
        {"lpi=6", "text/plain", {}},
        {"media=A4", "text/plain", {"/PA"}},
        {"media=iso_a4_210x297mm", "text/plain", {"/PA"}},
        {"media=Legal", "text/plain", {"/PL"}},
        {"media=na_legal_8.5x14in", "text/plain", {"/PL"}},
        {"media=Letter", "text/plain", {"--paper=letter"}},
        {"media=na_letter_8.5x11in", "text/plain", {"--paper=letter"}},
        {"media=Tray1,a4", "text/plain", {"/PA"}},
        {"PageSize=A4", "text/plain", {"/PA"}},
        {"media=A3", "text/plain", {}},
        // Two pages on a sheet, copies, ranges and sides stay the scheduler's.
        {"number-up=2 copies=3 page-ranges=1-2 sides=two-sided-long-edge", "text/plain", {}},
        {"unknown=1 fit-to-page", "text/plain", {}},
        {"jetlist='/N /D'", "text/plain", {"/N", "/D"}},
        // As a shell leaves -o jetlist="/N /D" and lp passes it on.
        {"jetlist=/N /D /E4", "text/plain", {"/N", "/D", "/E4"}},
        {"jetlist=\"/C\\\"a comment\\\" /E4\"", "text/plain", {"/C\"a comment\"", "/E4"}},
        // The passed words come after the options' own, and so win over them.
        {"landscape jetlist=/N\\ /M2 prettyprint cpi=12 lpi=8 media=a4",
         "application/x-csource",
         {"/K\"C\"", "/L", "/CPI12", "/S", "/PA", "/N", "/M2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const FilterWords words = filter_words({"file.c", c.options, c.content_type});
        Words expected = c.words;
        expected.insert(expected.end(), {"/PDF", "/O-"});
        EXPECT_EQ(words.words, expected);
        EXPECT_TRUE(words.ignored.empty());
    }
}

TEST(FilterWords, PassesOnlyWordsThatSetSomething) {
    // A file name would be listed, /? would end the run with no job, and an unknown word
    // would fail it: each is left out and said.
    const FilterWords words =
        filter_words({"t", "jetlist='/etc/passwd notes.txt /? /N /Zz'", "text/plain"});
    EXPECT_EQ(words.words, (Words{"/N", "/PDF", "/O-"}));
    EXPECT_EQ(words.ignored, (Words{"/etc/passwd", "notes.txt", "/?", "/Zz"}));
}

TEST(FilterWords, TheJobGoesToStandardOutputAsAPdfWhateverTheWordsSay) {
    const FilterWords words = filter_words({"t", "jetlist='/F /W2 /Oout.pcl'", "text/plain"});
    ASSERT_GE(words.words.size(), 2U);
    EXPECT_EQ(words.words[words.words.size() - 2], "/PDF");
    EXPECT_EQ(words.words.back(), "/O-");
}

}  // namespace
}  // namespace jetlist::cups_filter
