#include "job/option_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "job/options.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

namespace fs = std::filesystem;

// Runs a test inside a directory and goes back where it was, also when the test fails.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    ~CurrentDirectory() { fs::current_path(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    fs::path previous_;
};

// A temp dir with an empty working directory "work" and a program directory "bin".
class OptionFilesTest : public ::testing::Test {
  protected:
    OptionFilesTest() {
        fs::create_directory(dir_.file("work"));
        fs::create_directory(dir_.file("bin"));
    }

    void write_work(const std::string& name, const std::string& bytes) {
        dir_.write("work/" + name, bytes);
    }
    void write_bin(const std::string& name, const std::string& bytes) {
        dir_.write("bin/" + name, bytes);
    }
    std::string program_in_bin() const { return dir_.file("bin/jetlist"); }

    // Loads from the working directory; every line handed over is recorded, and apply answers
    // false for the line stop_at.
    OptionFilesOutcome load(const std::string& program_path, const std::string& stop_at = "") {
        CurrentDirectory inside(dir_.file("work"));
        auto error_stream =
            runtime::open_stream(dir_.file("stderr.out"), platform::OpenMode::write, destinations_);
        const OptionFilesOutcome outcome = load_option_files(
            program_path, *error_stream, destinations_, [&](std::string_view line) {
                lines_.emplace_back(line);
                return line != stop_at;
            });
        runtime::close_stream(*error_stream);
        standard_error_ = dir_.read("stderr.out");
        return outcome;
    }

    testing::TempDir dir_;
    platform::OpenedDestinations destinations_;
    std::vector<std::string> lines_;
    std::string standard_error_;
};

using Lines = std::vector<std::string>;

TEST_F(OptionFilesTest, OptionsFileBeforeCharsetFileEachInFileOrder) {
    write_work("charset.djp", "/PC-8\n/S\n");
    write_work("options.djp", "/L\n/W1\n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesOutcome::read);
    EXPECT_EQ(lines_, (Lines{"/L\n", "/W1\n", "/PC-8\n", "/S\n"}));
    EXPECT_EQ(standard_error_, "");
}

TEST_F(OptionFilesTest, CurrentDirectoryHidesProgramDirectoryFileByFile) {
    write_work("options.djp", "/FROM-WORK\n");
    write_bin("options.djp", "/FROM-BIN\n");
    write_bin("charset.djp", "/PC-8 Danish\n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesOutcome::read);
    EXPECT_EQ(lines_, (Lines{"/FROM-WORK\n", "/PC-8 Danish\n"}));
}

TEST_F(OptionFilesTest, ProgramDirectoryFromEitherSeparator) {
    // A backslash splits the program path too: the directory is "<dir>/old\".
    dir_.write("old\\options.djp", "/BACKSLASH\n");
    EXPECT_EQ(load(dir_.file("old\\JETLIST.EXE")), OptionFilesOutcome::read);
    EXPECT_EQ(lines_, Lines{"/BACKSLASH\n"});
}

TEST_F(OptionFilesTest, ProgramPathWithoutSeparatorLooksOnlyInCurrentDirectory) {
    write_bin("options.djp", "/FROM-BIN\n");
    write_work("charset.djp", "/FROM-WORK\n");
    EXPECT_EQ(load("jetlist"), OptionFilesOutcome::read);
    EXPECT_EQ(lines_, Lines{"/FROM-WORK\n"});
}

TEST_F(OptionFilesTest, NeitherFileAnywhereIsSilent) {
    EXPECT_EQ(load(program_in_bin()), OptionFilesOutcome::read);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(standard_error_, "");
}

TEST_F(OptionFilesTest, OnlyLinesBeginningWithSlashAreHandedOver) {
    write_work("options.djp",
               "; standing options\n"
               " /N\n"
               "\n"
               "/R /L\n"
               "N/\n"
               "/PC-8 \n");
    load(program_in_bin());
    EXPECT_EQ(lines_, (Lines{"/R /L\n", "/PC-8 \n"}));
}

TEST_F(OptionFilesTest, CrLfLinesAndLastLineWithoutLineEnd) {
    write_work("options.djp", "/L\r\n; remark\r\n/W2\r\n/PC-8");
    write_work("charset.djp", "/S");
    load(program_in_bin());
    EXPECT_EQ(lines_, (Lines{"/L\n", "/W2\n", "/PC-8", "/S"}));
}

TEST_F(OptionFilesTest, LongLinesAreReadWholeAndCutTo511Bytes) {
    const std::string long_line = "/C" + std::string(598, 'x');  // 600 bytes
    const std::string exact = "/B" + std::string(509, 'y');      // 511 bytes
    const std::string one_more = exact + "z";                    // 512 bytes
    write_work("options.djp",
               long_line + "\n/N\n" + exact + "\n" + one_more + "\n/L\n" + long_line);
    load(program_in_bin());
    ASSERT_EQ(lines_.size(), 6u);
    EXPECT_EQ(option_word(lines_[0]), long_line.substr(0, 511));
    EXPECT_EQ(lines_[1], "/N\n");
    EXPECT_EQ(option_word(lines_[2]), exact);
    EXPECT_EQ(option_word(lines_[3]), exact);
    EXPECT_EQ(lines_[4], "/L\n");
    EXPECT_EQ(option_word(lines_[5]), long_line.substr(0, 511));
}

TEST_F(OptionFilesTest, StopsAtTheFirstLineRefused) {
    write_work("options.djp", "/L\n/BAD\n/N\n");
    write_work("charset.djp", "/PC-8\n");
    EXPECT_EQ(load(program_in_bin(), "/BAD\n"), OptionFilesOutcome::stopped);
    EXPECT_EQ(lines_, (Lines{"/L\n", "/BAD\n"}));
}

TEST_F(OptionFilesTest, ReadErrorEndsThatFileIsReportedAndTheNextFileIsRead) {
    // Reading the process's own memory at offset 0 fails: a file that opens but cannot be read.
    fs::create_symlink("/proc/self/mem", dir_.file("work/options.djp"));
    write_work("charset.djp", "/PC-8\n");
    EXPECT_EQ(load(program_in_bin()), OptionFilesOutcome::read_error);
    EXPECT_EQ(lines_, Lines{"/PC-8\n"});
    EXPECT_EQ(standard_error_, "\a\r\n Error reading options.djp\a\r\n");
}

}  // namespace
}  // namespace jetlist
