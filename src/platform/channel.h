#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_identity.h"

namespace jetlist::platform {

// Why data that comes once (a pipe, a terminal, a connection) cannot be read from its start
// again.
inline constexpr std::string_view kNotRereadable = "its data cannot be read a second time";

// How a name is opened: "rt" reads, "wt" creates or empties, "at" creates or appends.
enum class OpenMode { read, write, append };

// An open file, device, spooler command or network connection: what a text stream hands
// bytes to or takes bytes from. Tests put in-memory channels in its place.
class Channel {
  public:
    virtual ~Channel() = default;
    // Up to size bytes into data; the count, 0 at the end of the data.
    virtual Expected<std::size_t, Failure> read(char* data, std::size_t size) = 0;
    // Hands every byte over; fails when not all of them could be written.
    virtual Outcome write(const char* data, std::size_t size) = 0;
    // A character device (a terminal, a printer port); pipes, sockets and files are not.
    virtual bool is_device() const = 0;
    // An ordinary file: its data is all there, where a pipe, a terminal or a connection may
    // bring it slowly.
    virtual bool is_ordinary_file() const { return false; }
    // A terminal: what is written there shows on a screen.
    virtual bool is_terminal() const { return false; }
    // Releases the channel; fails when the close, or the command behind it, failed.
    virtual Outcome close() = 0;
    // The next read begins again at the data's start: an ordinary file can be read twice; a
    // pipe, a terminal or a connection cannot.
    virtual Outcome rewind() { return failure(Action::read, {}, std::string(kNotRereadable)); }
    // Cancels what was sent: the receiver must not take a cut job for a whole one. A spooler
    // command is ended before it sees the end of its input, a network connection is reset; a
    // channel with nothing to cancel is only released, and a partial file stays.
    virtual void abort() { static_cast<void>(close()); }
    // The file or device behind the channel; nothing for a pipe, a connection or a channel
    // with no file.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
};

using ChannelPtr = std::unique_ptr<Channel>;

// An open channel, or why it could not be opened.
using OpenResult = Expected<ChannelPtr, Failure>;

}  // namespace jetlist::platform
