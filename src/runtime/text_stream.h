#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/destination.h"

namespace jetlist::runtime {

// When collected bytes reach the system. It never changes which bytes do, or their order.
enum class Buffering {
    full,  // when the buffer is full, on flush and on close
    line,  // besides: after each write that holds a LF or a CR
    none,  // after every write
};

// Bytes collected before a hand-over. Larger than a printer needs, so that a file of a
// hundred megabytes takes few system calls; the bytes that arrive are the same.
inline constexpr std::size_t kStreamBufferSize = 64 * 1024;

// The end-of-data byte (Ctrl-Z) of a text file: nothing from it on is ever delivered.
inline constexpr char kEndMarker = 26;

// One open text stream. Inside the program a line ends with LF; on the way out every LF
// becomes CR LF, and on the way in every CR is dropped and the data ends at Ctrl-Z.
struct TextStream {
    platform::ChannelPtr channel;  // null once closed
    bool reading = false;
    Buffering buffering = Buffering::full;
    std::vector<char> buffer;
    std::size_t position = 0;      // next byte to deliver (reading)
    std::size_t count = 0;         // bytes held
    bool end_of_file = false;      // a read needed a byte and the data had ended
    bool in_error = false;         // a system read or write failed
    bool end_marker_seen = false;  // Ctrl-Z met: the data has ended for good

    TextStream() = default;
    TextStream(TextStream&&) noexcept = default;
    TextStream& operator=(TextStream&&) noexcept;
    // A stream still open is closed, so that ending the run never loses what was written.
    ~TextStream();
};

// A stream on an open channel; device channels start line-buffered.
TextStream stream_on(platform::ChannelPtr channel, platform::OpenMode mode);

// Opens a file or printer destination by name; nothing when the system refuses.
std::optional<TextStream> open_stream(const std::string& name, platform::OpenMode mode,
                                      platform::OpenedDestinations& destinations);

// Standard output (1): unbuffered on a character device, fully buffered otherwise.
// Standard error (2): always unbuffered.
TextStream standard_stream(int fd);

// Makes the stream fully buffered, a device too. Called before its first transfer.
void set_full_buffering(TextStream& stream);

// Reads up to limit - 1 bytes, up to and including the next LF, into line. False ("none")
// when the data ended before a byte was copied, or when the stream is in error; line is then
// left as it was. The end-of-file flag is set only by a read that needed a byte and found
// none: a line that stops at its LF or at the limit never sets it.
bool read_line(TextStream& stream, std::string& line, std::size_t limit);

// The next byte (0 to 255), or -1 at the end of the data.
int read_char(TextStream& stream);

bool at_end_of_file(const TextStream& stream);

void write_text(TextStream& stream, std::string_view text);
void write_char(TextStream& stream, char byte);

// Hands the collected bytes over; false when the stream is in error.
bool flush_stream(TextStream& stream);

// Hands the collected bytes over and releases the channel: 0, or -1 when a write or the
// close failed.
int close_stream(TextStream& stream);

}  // namespace jetlist::runtime
