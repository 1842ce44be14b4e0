/*
 * Checks how load_option_files finds options.djp and charset.djp and which of their lines it hands
 * on. A test writes files into the in-memory directories, then calls load(), which passes a
 * callback that records each line and can refuse one. The outcome is read from three places: the
 * returned OptionFilesRead, the recorded lines_ and the text on standard error. Files and faults
 * must be in place before load() is called.
 */
#include "job/option_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/options.h"
#include "support/memory_run_io.h"

namespace jetlist {
namespace {

// Option files in memory: the working directory's by their plain names, the program
// directory's under "/opt/bin/".
class OptionFilesTest : public ::testing::Test {
  protected:
    void write_work(const std::string& name, const std::string& bytes) {
        io_.write_file(name, bytes);
    }
    // Fills the directory that program_in_bin() points to; the two must name the same path.
    void write_bin(const std::string& name, const std::string& bytes) {
        io_.write_file("/opt/bin/" + name, bytes);
    }
    static std::string program_in_bin() { return "/opt/bin/jetlist"; }

    // Every line handed over is recorded, and apply answers false for the line stop_at.
    OptionFilesRead load(const std::string& program_path, const std::string& stop_at = "") {
        // The program path is passed because its directory part is the second place to look for
        // each file.
        const OptionFilesRead read = load_option_files(
            program_path, io_, [&](std::string_view line, const OptionLinePlace&) {
                // The line arrives as a view and is copied, since the tests read it after the
                // loader has returned. It is recorded before the answer is given, so a refused
                // line is in lines_ too.
                lines_.emplace_back(line);
                return line != stop_at;
            });
        // Taken after the load, so that it holds the messages of both files.
        standard_error_ = io_.error();
        return read;
    }

    testing::MemoryRunIo io_;
    // Lines of both files in the order they were handed over, with their line ends.
    std::vector<std::string> lines_;
    std::string standard_error_;
};

using Lines = std::vector<std::string>;

// charset.djp is written first to show that the order comes from the loader and not from when the
// files were made.
TEST_F(OptionFilesTest, OptionsFileBeforeCharsetFileEachInFileOrder) {
    write_work("charset.djp", "/PC-8\n/S\n");
    write_work("options.djp", "/L\n/W1\n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    EXPECT_EQ(lines_, (Lines{"/L\n", "/W1\n", "/PC-8\n", "/S\n"}));
    EXPECT_EQ(standard_error_, "");
}

// The choice is made for each file by itself: options.djp in the current directory hides the other
// one, while charset.djp, missing there, is still taken from the program's directory.
TEST_F(OptionFilesTest, CurrentDirectoryHidesProgramDirectoryFileByFile) {
    write_work("options.djp", "/FROM-WORK\n");
    write_bin("options.djp", "/FROM-BIN\n");
    write_bin("charset.djp", "/PC-8 Danish\n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    EXPECT_EQ(lines_, (Lines{"/FROM-WORK\n", "/PC-8 Danish\n"}));
}

TEST_F(OptionFilesTest, ProgramDirectoryFromEitherSeparator) {
    // A backslash splits the program path too: the directory is "/opt/old\".
    io_.write_file("/opt/old\\options.djp", "/BACKSLASH\n");
    // The last separator counts, here the backslash after "old". It stays part of the directory,
    // so joining the file name gives "/opt/old\options.djp".
    EXPECT_EQ(load("/opt/old\\JETLIST.EXE"), OptionFilesRead::whole);
    EXPECT_EQ(lines_, Lines{"/BACKSLASH\n"});
}

// A bare program name tells no directory, so the file under /opt/bin is not found.
TEST_F(OptionFilesTest, ProgramPathWithoutSeparatorLooksOnlyInCurrentDirectory) {
    write_bin("options.djp", "/FROM-BIN\n");
    write_work("charset.djp", "/FROM-WORK\n");
    EXPECT_EQ(load("jetlist"), OptionFilesRead::whole);
    EXPECT_EQ(lines_, Lines{"/FROM-WORK\n"});
}

// Both files are optional: having none counts as a whole read and gives no message.
TEST_F(OptionFilesTest, NeitherFileAnywhereIsSilent) {
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(standard_error_, "");
}

// The slash must be the very first byte, so the line with a space before /N is passed over like a
// remark. A line is handed on undivided: "/R /L" arrives as one, and the space after /PC-8 is
// kept.
TEST_F(OptionFilesTest, OnlyLinesBeginningWithSlashAreHandedOver) {
    write_work("options.djp",
               "; standing options\n"
               " /N\n"
               "\n"
               "/R /L\n"
               "N/\n"
               "/PC-8 \n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    EXPECT_EQ(lines_, (Lines{"/R /L\n", "/PC-8 \n"}));
}

// CR LF arrives as a single line feed. A last line without a line end is handed on as it is and
// does not run into the first line of the next file.
TEST_F(OptionFilesTest, CrLfLinesAndLastLineWithoutLineEnd) {
    write_work("options.djp", "/L\r\n; remark\r\n/W2\r\n/PC-8");
    write_work("charset.djp", "/S");
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    EXPECT_EQ(lines_, (Lines{"/L\n", "/W2\n", "/PC-8", "/S"}));
}

// Tests both sides of the limit: 511 bytes stay whole, 512 lose their last byte and 600 lose 89.
TEST_F(OptionFilesTest, LongLinesAreReadWholeAndCutTo511Bytes) {
    const std::string long_line = "/C" + std::string(598, 'x');  // 600 bytes
    const std::string exact = "/B" + std::string(509, 'y');      // 511 bytes
    const std::string one_more = exact + "z";                    // 512 bytes
    write_work("options.djp",
               long_line + "\n/N\n" + exact + "\n" + one_more + "\n/L\n" + long_line);
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::whole);
    // Six lines in and six out: the rest of a long line is dropped and does not come back as a
    // line of its own.
    ASSERT_EQ(lines_.size(), 6u);
    // option_word takes off the line end, so the comparison does not depend on whether a cut line
    // keeps one.
    EXPECT_EQ(option_word(lines_[0]), long_line.substr(0, 511));
    EXPECT_EQ(lines_[1], "/N\n");
    EXPECT_EQ(option_word(lines_[2]), exact);
    EXPECT_EQ(option_word(lines_[3]), exact);
    EXPECT_EQ(lines_[4], "/L\n");
    EXPECT_EQ(option_word(lines_[5]), long_line.substr(0, 511));
}

// A refusal ends the whole load, not just the file: /N and charset.djp are not handed over. The
// result is still whole, because the reading itself did not fail.
TEST_F(OptionFilesTest, StopsAtTheFirstLineRefused) {
    write_work("options.djp", "/L\n/BAD\n/N\n");
    write_work("charset.djp", "/PC-8\n");
    EXPECT_EQ(load(program_in_bin(), "/BAD\n"), OptionFilesRead::whole);
    EXPECT_EQ(lines_, (Lines{"/L\n", "/BAD\n"}));
}

TEST_F(OptionFilesTest, ReadErrorEndsThatFileIsReportedAndTheNextFileIsRead) {
    write_work("options.djp", "/L\n");
    // The file can be opened but gives no line, unlike a refused one, which fails on opening.
    io_.file("options.djp").fail_reads = true;
    write_work("charset.djp", "/PC-8\n");
    // The second file is read without trouble, yet the result keeps the failure of the first.
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::read_failed);
    EXPECT_EQ(lines_, Lines{"/PC-8\n"});
    EXPECT_EQ(standard_error_, "\a\r\n Error reading options.djp\a\r\n");
}

TEST_F(OptionFilesTest, AFileThatIsThereButCannotBeOpenedStopsEverything) {
    // Found in the current directory: the program's directory is not looked at, nor the
    // next file.
    write_work("options.djp", "/L\n");
    // The file exists and opening it fails, which must not be taken for a missing file; otherwise
    // the other directory's options would be used unnoticed.
    io_.refuse("options.djp");
    write_bin("options.djp", "/W1\n");
    write_work("charset.djp", "/PC-8\n");
    // A result of its own, so the caller can tell this from a read error, after which loading goes
    // on.
    EXPECT_EQ(load(program_in_bin()), OptionFilesRead::not_opened);
    EXPECT_EQ(lines_, Lines{});
    EXPECT_EQ(standard_error_, "\a\r\n Could not read the option file options.djp: refused\a\r\n");
}

}  // namespace
}  // namespace jetlist
