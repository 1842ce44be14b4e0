#pragma once

#include <map>
#include <string>
#include <vector>

namespace jetlist::testing {

struct BinaryResult {
    int status = -1;  // the exit status as the system reports it (-1 arrives as 255)
    std::string standard_output;
    std::string standard_error;
};

// The environment every end-to-end run starts from: a fixed clock and time zone, PRN pointed
// at the file "prn.out" in the run's directory, and Letter as the system's paper.
std::map<std::string, std::string> fixed_environment(const std::string& directory);

// Runs the built jetlist in directory with the given words and environment (nothing else
// of the test's environment is passed on), no standard input and no controlling terminal.
BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words,
                        const std::map<std::string, std::string>& environment);

// The same with another program (a path): a copy of jetlist, or a tool the tests need.
BinaryResult run_program_copy(const std::string& program, const std::string& directory,
                              const std::vector<std::string>& words,
                              const std::map<std::string, std::string>& environment);

// The same with fixed_environment(directory).
BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words);

// The same with the file input_path as standard input.
BinaryResult run_binary_reading(const std::string& directory, const std::vector<std::string>& words,
                                const std::string& input_path);
// The same with the given environment.
BinaryResult run_binary_reading(const std::string& directory, const std::vector<std::string>& words,
                                const std::string& input_path,
                                const std::map<std::string, std::string>& environment);

// The status of a child that could not start the program.
inline constexpr int kNotStarted = 127;

// A call of a program, given the words after its path and only the given environment, made
// ready before a fork. After a fork in a process that has threads (a printer stand-in serving
// its connection) the child must not allocate: another thread may have held the allocator's
// lock at the fork, and the child would wait for it for ever. So the child only calls exec.
class ProgramCall {
  public:
    ProgramCall(std::string program_path, const std::vector<std::string>& words,
                const std::map<std::string, std::string>& environment);
    // The pointers of the argument and environment lists point into the call itself.
    ProgramCall(const ProgramCall&) = delete;
    ProgramCall& operator=(const ProgramCall&) = delete;

    // Replaces the calling process with the program; returns only when that failed.
    void exec() const;

  private:
    std::string program_path_;
    std::vector<std::string> words_;
    std::vector<std::string> entries_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// The path of the built jetlist.
std::string binary_path();

// The path of a program found on PATH or in the system directories; empty when there is none.
std::string find_program(const std::string& name);

// The bytes that "/F" writes to "testPRN" for one file of that name and content: what every
// printer destination must receive for the same run.
std::string test_file_listing(const std::string& name, const std::string& content);

}  // namespace jetlist::testing
