/*
 * Runs a program in a child process and hands back its exit status with what it wrote to standard
 * output and standard error. The run_binary and run_binary_reading overloads and run_program_copy
 * only fill in the program path, the environment or the input, and all end in run_with_input.
 * There a ProgramCall is built before the fork, the child sends its output to files in a temporary
 * directory, and the parent reads them once the child has ended.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "support/temp_dir.h"

namespace jetlist::testing {

namespace {

// Where programs are looked for besides PATH: the administration tools live in the sbin
// directories, which an ordinary user's PATH often lacks.
constexpr const char* kSystemDirectories =
    "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

}  // namespace

std::string binary_path() {
    return JETLIST_BINARY;
}

std::map<std::string, std::string> fixed_environment(const std::string& directory) {
    return {
        {"SOURCE_DATE_EPOCH", "883991223"},  // Mon Jan 05 09:07:03 1998 UTC
        {"TZ", "UTC"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"JETLIST_PRN", directory + "/prn.out"},
        // A PDF without a paper word takes the system's paper, not the machine's /etc/papersize.
        {"PAPERSIZE", "letter"},
    };
}

// PATH comes first, so a program found there wins over one in the system directories. With PATH
// unset the list starts with ":", which gives an empty first entry that the loop skips.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(std::string(path != nullptr ? path : "") + ":" +
                                   kSystemDirectories);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        if (directory.empty()) continue;
        const std::string candidate = directory + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

ProgramCall::ProgramCall(std::string program_path, const std::vector<std::string>& words,
                         const std::map<std::string, std::string>& environment)
    : program_path_(std::move(program_path)), words_(words) {
    argv_.push_back(program_path_.data());
    // The pointers go into the strings of words_, the call's own copy, so words_ must not change
    // afterwards. For the words "/F" and "a.c" the list is the path, "/F", "a.c" and the null
    // pointer that ends it for execve.
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
    for (const auto& [name, value] : environment) entries_.push_back(name + "=" + value);
    // A second loop, because entries_ may move its strings while it grows: pointers taken in the
    // first loop could be left dangling.
    for (std::string& entry : entries_) envp_.push_back(entry.data());
    envp_.push_back(nullptr);
}

void ProgramCall::exec() const {
    execve(program_path_.c_str(), argv_.data(), envp_.data());
}

BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words,
                        const std::map<std::string, std::string>& environment) {
    return run_program_copy(binary_path(), directory, words, environment);
}

namespace {

BinaryResult run_with_input(const std::string& program_path, const std::string& directory,
                            const std::vector<std::string>& words,
                            const std::map<std::string, std::string>& environment,
                            const std::string& input_path) {
    TempDir capture;
    const std::string out_path = capture.file("stdout");
    const std::string err_path = capture.file("stderr");
    const ProgramCall call(program_path, words, environment);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid();  // no controlling terminal: console text goes to standard error
        const int in = open(input_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The streams are opened before chdir, so a relative input_path counts from the caller's
        // directory, while a relative program_path is looked up from the new one.
        if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(kNotStarted);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        call.exec();
        // Reached only when exec failed. _exit leaves out the exit handlers and stream buffers
        // inherited from the test process.
        _exit(kNotStarted);
    }
    int raw_status = 0;
    while (waitpid(child, &raw_status, 0) < 0) {
    }
    BinaryResult result;
    // An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
    result.status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : 128 + WTERMSIG(raw_status);
    // The files must be read here, before capture goes out of scope and removes them.
    result.standard_output = read_file(out_path);
    result.standard_error = read_file(err_path);
    return result;
}

}  // namespace

BinaryResult run_program_copy(const std::string& program_path, const std::string& directory,
                              const std::vector<std::string>& words,
                              const std::map<std::string, std::string>& environment) {
    // Reading /dev/null meets end of file at once, so a program that asks for input does not wait.
    return run_with_input(program_path, directory, words, environment, "/dev/null");
}

BinaryResult run_binary_reading(const std::string& directory, const std::vector<std::string>& words,
                                const std::string& input_path) {
    return run_with_input(binary_path(), directory, words, fixed_environment(directory),
                          input_path);
}

BinaryResult run_binary_reading(const std::string& directory, const std::vector<std::string>& words,
                                const std::string& input_path,
                                const std::map<std::string, std::string>& environment) {
    return run_with_input(binary_path(), directory, words, environment, input_path);
}

BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words) {
    return run_binary(directory, words, fixed_environment(directory));
}

std::string test_file_listing(const std::string& name, const std::string& content) {
    TempDir dir;
    dir.write(name, content);
    const BinaryResult result = run_binary(dir.path(), {"/F", name});
    // Throwing keeps a failed run from passing as a short or empty listing.
    if (result.status != 0) throw std::runtime_error("the /F run failed: " + result.standard_error);
    return dir.read("testPRN");
}

}  // namespace jetlist::testing
