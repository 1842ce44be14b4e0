// The PDF writer lives in a module of its own: a PCL run loads none of the libraries a PDF
// needs, and a PDF run without the module says so before anything is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/unloadable_module.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::TempDir;

// The libraries only a PDF needs, and its module, as the process's memory map names them.
const std::vector<std::string> kPdfLibraries = {"libfontconfig", "libfreetype", "libharfbuzz",
                                                "libz.so", "jetlist-pdf.so"};

// The run's printer is a command that copies the memory map of the run (its parent) while the
// run waits for it to take the job.
std::string mapped_files_during(const std::vector<std::string>& words) {
    TempDir dir;
    dir.write("a.txt", "hello\n");
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["JETLIST_PRN"] = "|cat /proc/$PPID/maps >maps.txt; cat >/dev/null";
    const BinaryResult result = testing::run_binary(dir.path(), words, environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    return dir.read("maps.txt");
}

TEST(PdfModule, OnlyAPdfRunLoadsThePdfLibraries) {
    const std::string pcl = mapped_files_during({"a.txt"});
    const std::string pdf = mapped_files_during({"/PDF", "a.txt"});
    ASSERT_NE(pcl.find("libc.so"), std::string::npos) << pcl;
    for (const std::string& library : kPdfLibraries) {
        EXPECT_EQ(pcl.find(library), std::string::npos) << library << " in a PCL run:\n" << pcl;
        EXPECT_NE(pdf.find(library), std::string::npos) << library << " not in a PDF run";
    }
}

TEST(PdfModule, WithoutItAPdfRunSaysSoBeforeAnythingIsOpenedAndPclPrintsAsBefore) {
    TempDir dir;
    const std::string program = dir.file("jetlist");
    std::filesystem::copy_file(testing::binary_path(), program);
    dir.write("a.txt", "hello\n");
    const std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    testing::for_each_unloadable_module(dir, "jetlist-pdf.so", [&](const auto& c) {
        for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
                 {"/PDF", "a.txt"}, {"/PDF", "/Oout.pdf", "a.txt"}}) {
            SCOPED_TRACE(words[1] + (c.broken ? " broken" : " missing"));
            dir.write("out.pdf", "kept");
            const BinaryResult result =
                testing::run_program_copy(program, dir.path(), words, environment);
            EXPECT_EQ(result.status, 255);
            EXPECT_EQ(result.standard_output, "");
            EXPECT_EQ(result.standard_error,
                      "\a\r\n The PDF support of this installation is missing: " + c.path +
                          " could not be loaded (" + c.reason + ") - program aborted!\a\r\n");
            EXPECT_FALSE(dir.exists("prn.out"));
            EXPECT_EQ(dir.read("out.pdf"), "kept");
        }
        const BinaryResult pcl =
            testing::run_program_copy(program, dir.path(), {"/F", "a.txt"}, environment);
        EXPECT_EQ(pcl.status, 0) << pcl.standard_error;
        EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", "hello\n"));
    });
}

}  // namespace
}  // namespace jetlist
