#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace jetlist::testing {

// The built jetlist running in directory, with no controlling terminal, standard input on
// /dev/null and its standard output and standard error kept. prepare runs in the child just
// before the program starts, to close or redirect standard descriptors with system calls
// alone (the child of a process with threads must not allocate). The child is killed if the
// test leaves it running.
class BinaryProcess {
  public:
    BinaryProcess(const std::string& directory, const std::vector<std::string>& words,
                  const std::map<std::string, std::string>& environment,
                  const std::function<void()>& prepare = {});
    ~BinaryProcess();
    BinaryProcess(const BinaryProcess&) = delete;
    BinaryProcess& operator=(const BinaryProcess&) = delete;

    void send_signal(int signal_number) const;
    // The exit status (128 + the signal for a run a signal ended), waiting up to timeout_ms;
    // nothing while it still runs.
    std::optional<int> wait_end(int timeout_ms = 30000);
    std::string standard_output() const;
    std::string standard_error() const;

  private:
    TempDir capture_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace jetlist::testing
