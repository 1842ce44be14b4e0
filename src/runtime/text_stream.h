#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/channel.h"
#include "platform/destination.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_line.h"
#include "runtime/utf8.h"

namespace jetlist::runtime {

// Memory handed out as it comes, not cleared: a stream's buffer is always written before it is
// read, so a run touches only the part of its buffers that it uses (a short run starts sooner
// and smaller).
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    UnclearedAllocator() = default;
    template <class U>
    explicit UnclearedAllocator(const UnclearedAllocator<U>& /*other*/) noexcept {}
    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// When collected bytes reach the system. It never changes which bytes do, or their order.
enum class Buffering {
    full,  // when the buffer is full, on flush and on close
    line,  // besides: after each write that holds a LF or a CR
    none,  // after every write
};

// Bytes collected before a hand-over. Larger than a printer needs, so that a file of a
// hundred megabytes takes few system calls; the bytes that arrive are the same.
inline constexpr std::size_t kStreamBufferSize = std::size_t{64} * 1024;

// The old end-of-file mark (Ctrl-Z): as the last byte of the data it is dropped; anywhere
// else it is a byte like any other.
inline constexpr char kEndMarker = 26;

// One text stream. Inside the program a line ends with LF; on the way out every LF becomes
// CR LF, and on the way in every CR is dropped, and so is a Ctrl-Z that ends the data. A
// stream that is closed (or was moved from) reads nothing and fails every write.
class TextStream {
  public:
    TextStream() = default;
    // A stream on an open channel, named for its failures; device channels start
    // line-buffered.
    TextStream(platform::ChannelPtr channel, platform::OpenMode mode, std::string name = {});
    TextStream(TextStream&& other) noexcept;
    TextStream& operator=(TextStream&& other) noexcept;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;
    // A stream still open is closed, so that ending the run never loses what was written.
    ~TextStream();

    bool is_open() const { return channel_ != nullptr; }
    // A system read or write failed, or a write met a closed stream.
    bool failed() const { return failure_.has_value(); }
    // The first failure, named by the stream's name (a channel knows none); after it reads
    // bring nothing and writes are dropped.
    const std::optional<platform::Failure>& failure() const { return failure_; }
    // A read needed a byte and the data had ended.
    bool at_end_of_file() const { return end_of_file_; }
    bool is_device() const;
    // An ordinary file: its data can be read again from its start (rewind).
    bool is_ordinary_file() const { return is_open() && channel_->is_ordinary_file(); }
    // Whether what is written shows on a terminal.
    bool is_terminal() const;
    // The file, device or pipe the stream reads or writes; nothing for a connection.
    std::optional<platform::FileIdentity> identity() const;

    // Changes when collected bytes are handed over; called before the first transfer.
    void set_buffering(Buffering buffering) { buffering_ = buffering; }

    // Makes the stream carry bytes as they are, a document of a binary format: no LF becomes
    // CR LF, no CR or final Ctrl-Z is dropped; called before the first transfer.
    void set_binary() { binary_ = true; }

    // A run that was interrupted reads no further: its data ends at the next refill.
    // Reads up to limit - 1 bytes, up to and including the next LF, into line. False when
    // the data ended before a byte was copied, or when the stream failed; line is then left
    // as it was. Only a read that needed a byte and found none sets the end of file: a line
    // that stops at its LF or at the limit never does.
    [[nodiscard]] bool read_line(std::string& line, std::size_t limit);
    // The same line without a copy when the buffer holds it whole: a view of the buffer, valid
    // until the next read; a line that a refill parts is gathered in `spare`.
    [[nodiscard]] bool read_line(std::string_view& line, std::string& spare, std::size_t limit);
    // The next line as a view of the buffer, without its LF (which is read too), when the
    // buffer holds it whole within limit bytes, LF included, and it is printable ASCII only,
    // with `tabs` TABs too (runtime::printable_prefix); false, and nothing read, for any other
    // line and at the end of the data.
    [[nodiscard]] bool read_printable_line(std::string_view& line, bool& tab, std::size_t limit,
                                           bool tabs) {
        if (position_ == count_ && !refill()) return false;
        const char* start = buffer_.data() + position_;
        const std::size_t held = std::min(count_ - position_, limit);
        const PrintablePrefix printable = printable_prefix({start, held}, tabs);
        if (printable.length == held || start[printable.length] != '\n' || failure_) return false;
        line = {start, printable.length};
        tab = printable.tab;
        position_ += printable.length + 1;
        return true;
    }
    // The next byte (0 to 255), or -1 at the end of the data.
    int read_char();
    // The next bytes, up to `size` of them (at most kStreamBufferSize), without consuming
    // them, as far as they are at hand: from an ordinary file fewer only when the data ends
    // first; from a pipe, a terminal or a connection the bytes held, or when none are, what
    // one read brings, never waiting for more. Valid until the next read.
    std::string_view peek(std::size_t size);

    void write(std::string_view text);
    void write(char byte);
    // The two texts and a line end, as three writes put them.
    void write_line(std::string_view start, std::string_view rest);

    // Reads the data again from its start (an ordinary file), and no further than the first
    // reading went when it met the data's end (or a read failed: the failure is forgotten,
    // the first reading's to tell): what was added since is not read. A stream that wrote
    // hands its bytes over and reads them back. Why it cannot be read again, when it cannot (a
    // pipe, a terminal, a connection).
    [[nodiscard]] platform::Outcome rewind();
    // How far a rewound stream reads: where its first reading met the data's end; nothing
    // when it reads to the end.
    [[nodiscard]] std::optional<std::uint64_t> reading_limit() const { return limit_; }
    // Reads no further than that many bytes of the data, as a stream rewound where its first
    // reading ended: a file opened again reads what it held when it was first read.
    void limit_reading(std::uint64_t bytes) { limit_ = bytes; }

    // Hands the collected bytes over; false when the stream has failed or is closed.
    [[nodiscard]] bool flush();
    // Hands the collected bytes over and releases the channel; false when a write or the
    // close failed, or the stream was closed already.
    [[nodiscard]] bool close();
    // Cancels the job on the channel (a spooler command is ended before it sees the end of
    // its input, a network connection is reset) and releases it; bytes not yet handed over
    // are dropped, and a file keeps what it received.
    void abort();

  private:
    void hand_over();
    bool put_translated(const char* data, std::size_t size);
    bool put_line(std::string_view start, std::string_view rest);
    std::size_t clean_input(char* data, std::size_t size);
    bool read_more();
    bool refill();
    bool has_input();
    void latch(const platform::Failure& failure);

    platform::ChannelPtr channel_;  // null once closed
    std::string name_;
    bool reading_ = false;
    Buffering buffering_ = Buffering::full;
    bool binary_ = false;
    std::vector<char, UnclearedAllocator<char>> buffer_;
    std::size_t position_ = 0;                  // next byte to deliver (reading)
    std::size_t count_ = 0;                     // bytes held
    bool end_of_file_ = false;                  // a read needed a byte and the data had ended
    std::optional<platform::Failure> failure_;  // the first read or write that failed
    bool marker_held_ = false;  // the last byte read was Ctrl-Z: kept back until more comes
    // A read found the end of the data: a terminal's Ctrl-D ends it once, not once per reader.
    bool data_ended_ = false;
    std::uint64_t received_ = 0;          // bytes the channel delivered since the start
    std::optional<std::uint64_t> limit_;  // after a rewind: where the first reading met the end
};

// An open stream, or what could not be opened and why.
using OpenedStream = platform::Expected<TextStream, platform::Failure>;

// Opens a file or printer destination by name (see platform::try_open_channel); the target
// and the system's reason when it cannot be opened.
OpenedStream open_stream(const std::string& name, platform::OpenMode mode,
                         platform::OpenedDestinations& destinations,
                         const platform::SocketTimes& times);

// Standard output: unbuffered on a character device, fully buffered otherwise. Standard
// error: always unbuffered. On a terminal, its writes are noted on the line when one is given.
TextStream standard_stream(platform::StandardStream which, platform::TerminalLine* line = nullptr);

}  // namespace jetlist::runtime
