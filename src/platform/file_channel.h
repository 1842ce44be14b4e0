#pragma once

#include <string>

#include "platform/channel.h"
#include "platform/failure.h"

namespace jetlist::platform {

// A channel on a file descriptor: a file, a device, or a standard stream.
class FdChannel : public Channel {
  public:
    // owned: close() closes the descriptor; the standard streams stay open.
    FdChannel(int fd, bool owned);
    ~FdChannel() override;
    FdChannel(const FdChannel&) = delete;
    FdChannel& operator=(const FdChannel&) = delete;

    Expected<std::size_t, Failure> read(char* data, std::size_t size) override;
    Outcome write(const char* data, std::size_t size) override;
    bool is_device() const override { return device_; }
    bool is_ordinary_file() const override { return ordinary_; }
    bool is_terminal() const override;
    Outcome close() override;
    Outcome rewind() override;
    std::optional<FileIdentity> identity() const override { return identity_; }

  private:
    int fd_;
    bool owned_;
    bool device_;
    bool ordinary_;  // a regular file: its reads and writes never block
    std::optional<FileIdentity> identity_;
};

// Opens a file by path; the path and the system's reason when it refuses. "rt" on a
// directory fails, "wt" creates or empties (mode 0666 less umask), "at" creates or appends.
OpenResult try_open_file(const std::string& path, OpenMode mode);
// Opens a descriptor with the given open(2) flags, close-on-exec added, mode 0666 less umask;
// retried after a signal unless the run was interrupted.
Expected<int, Failure> open_descriptor(const std::string& path, int flags);

// Opens a file with the given open(2) flags (close-on-exec is added).
OpenResult try_open_file_with_flags(const std::string& path, int flags);

// Opens a printer destination's path for writing: a device as it is; a file (created when
// missing) is emptied when first_open is set and appended to in any case.
OpenResult try_open_destination_file(const std::string& path, bool first_open);

// Writes every byte to a descriptor, retrying after short writes and after signals; fails
// when not all could be written, or when an interrupting signal arrived meanwhile.
Outcome write_all(int fd, const char* data, std::size_t size);

}  // namespace jetlist::platform
