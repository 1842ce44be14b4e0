/*
 * Checks the name that program_name takes from a path, with either kind of slash.
 */
#include "console/usage.h"

#include <gtest/gtest.h>

namespace jetlist::console {
namespace {

// The dot counts among the four: ".EXE" goes, ".EX" and ".list" stay. A name that is only ".exe"
// is kept whole.
TEST(ProgramName, LastPathPartWithoutAFourCharacterDotExtension) {
    const struct {
        std::string_view path;
        std::string_view name;
    } cases[] = {
        {"/usr/bin/jetlist", "jetlist"},
        {"D:\\TOOLS\\jetlist.EXE", "jetlist"},
        {"C:\\bin/jetlist.exe", "jetlist"},
        {"/opt/jetlist.EX", "jetlist.EX"},
        {"/opt/jet.list", "jet.list"},
        {"jetlist.cmd", "jetlist"},
        {"/opt/.exe", ".exe"},
        {"jetlist", "jetlist"},
    };
    for (const auto& c : cases) EXPECT_EQ(program_name(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace jetlist::console
