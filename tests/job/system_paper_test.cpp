// The system's paper, as a PDF without a paper word takes it: PAPERSIZE, then the papersize
// file, then Letter.
#include "job/system_paper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/memory_run_io.h"

namespace jetlist {
namespace {

using testing::MemoryRunIo;

// The whole name must match: "a4x" does not pass as A4 on its first two characters, and the empty
// name is Letter like an unknown one.
TEST(SystemPaper, NamesAreTakenInAnyCaseAndAnUnknownOneIsLetter) {
    const struct {
        std::string_view name;
        Paper paper;
    } cases[] = {
        {"a4", Paper::a4},       {"A4", Paper::a4},         {"legal", Paper::legal},
        {"Legal", Paper::legal}, {"letter", Paper::letter}, {"LETTER", Paper::letter},
        {"a5", Paper::letter},   {"a4x", Paper::letter},    {"", Paper::letter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paper_for_name(c.name), c.paper);
    }
}

// The name comes back in the file's own case, since paper_for_name ignores case, and without the
// CR of a CR LF line end. In "  #a4\nletter\n" the blanks before the # do not keep that line from
// being a comment, so the name is "letter".
TEST(SystemPaper, ThePapersizeFileNamesItInItsFirstWordThatIsNoComment) {
    const struct {
        std::string_view text;
        std::optional<std::string_view> name;
    } cases[] = {
        {"a4\n", "a4"},
        {"a4", "a4"},
        {"# the system's paper\n\n   \tlegal  # a remark\nletter\n", "legal"},
        {"  #a4\nletter\n", "letter"},
        {"A4\r\n", "A4"},
        {"# only a comment\n\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Printed as a quoted string, the text shows its line ends and TABs as escapes.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(paper_config_name(c.text), c.name);
    }
}

// An unknown variable still hides the file: "tabloid" over "a4" gives Letter. An empty one counts
// as unset, so the file's A4 is taken.
TEST(SystemPaper, ThePaperSizeVariableComesBeforeTheFileAndLetterAfterBoth) {
    const struct {
        const char* name;
        std::optional<std::string> variable;
        std::optional<std::string> file;
        Paper paper;
    } cases[] = {
        {"the variable", "legal", "a4\n", Paper::legal},
        {"an unknown variable", "tabloid", "a4\n", Paper::letter},
        {"an empty variable", "", "a4\n", Paper::a4},
        {"the file", std::nullopt, "# paper\na4\n", Paper::a4},
        {"a file of comments", std::nullopt, "# paper\n", Paper::letter},
        {"neither", std::nullopt, std::nullopt, Paper::letter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, so no variable or file is left from the case before.
        MemoryRunIo io;
        if (c.variable) io.set_environment(std::string(kPaperSizeVariable), *c.variable);
        if (c.file) io.write_file(std::string(kPaperConfigPath), *c.file);
        EXPECT_EQ(system_paper(io), c.paper);
    }
}

}  // namespace
}  // namespace jetlist
