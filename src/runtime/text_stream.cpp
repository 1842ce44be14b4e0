#include "runtime/text_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/file_channel.h"

namespace jetlist::runtime {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

void hand_over(TextStream& stream) {
    if (stream.count == 0) return;
    // After a failed write the rest of the job is dropped: the failure is reported once.
    if (!stream.in_error && !stream.channel->write(stream.buffer.data(), stream.count)) {
        stream.in_error = true;
    }
    stream.count = 0;
}

// Translates the text straight into the buffer; the caller has made room for the worst case,
// every byte a LF. One pass, no hand-over checks: the listing writes a few texts per line.
bool put_translated(TextStream& stream, const char* data, std::size_t size) {
    char* out = stream.buffer.data() + stream.count;
    bool line_ended = false;
    while (size > 0) {
        const void* found = std::memchr(data, kLineFeed, size);
        const std::size_t before =
            found == nullptr ? size
                             : static_cast<std::size_t>(static_cast<const char*>(found) - data);
        std::memcpy(out, data, before);
        out += before;
        if (found == nullptr) break;
        *out++ = kCarriageReturn;
        *out++ = kLineFeed;
        line_ended = true;
        data += before + 1;
        size -= before + 1;
    }
    stream.count = static_cast<std::size_t>(out - stream.buffer.data());
    return line_ended;
}

// Drops every CR and ends the data at the first Ctrl-Z; returns the cleaned length.
std::size_t clean_input(TextStream& stream, char* data, std::size_t size) {
    if (const void* marker = std::memchr(data, kEndMarker, size)) {
        size = static_cast<std::size_t>(static_cast<const char*>(marker) - data);
        stream.end_marker_seen = true;
    }
    char* out = static_cast<char*>(std::memchr(data, kCarriageReturn, size));
    if (out == nullptr) return size;
    const char* end = data + size;
    for (const char* in = out; in < end; ++in) {
        if (*in != kCarriageReturn) *out++ = *in;
    }
    return static_cast<std::size_t>(out - data);
}

// Refills the read buffer; false when the data has ended or the read failed.
bool refill(TextStream& stream) {
    stream.position = 0;
    stream.count = 0;
    while (!stream.end_marker_seen && !stream.in_error) {
        const long got = stream.channel->read(stream.buffer.data(), stream.buffer.size());
        if (got < 0) {
            stream.in_error = true;
            return false;
        }
        if (got == 0) return false;
        stream.end_of_file = false;
        stream.count = clean_input(stream, stream.buffer.data(), static_cast<std::size_t>(got));
        // A read that brought only CR bytes is followed by the next one.
        if (stream.count > 0) return true;
    }
    return false;
}

bool has_input(TextStream& stream) {
    if (stream.position < stream.count) return true;
    if (refill(stream)) return true;
    stream.end_of_file = true;
    return false;
}

}  // namespace

TextStream& TextStream::operator=(TextStream&& other) noexcept {
    if (this != &other) {
        if (channel) close_stream(*this);
        channel = std::move(other.channel);
        reading = other.reading;
        buffering = other.buffering;
        buffer = std::move(other.buffer);
        position = other.position;
        count = other.count;
        end_of_file = other.end_of_file;
        in_error = other.in_error;
        end_marker_seen = other.end_marker_seen;
    }
    return *this;
}

TextStream::~TextStream() {
    if (channel) close_stream(*this);
}

TextStream stream_on(platform::ChannelPtr channel, platform::OpenMode mode) {
    TextStream stream;
    stream.reading = mode == platform::OpenMode::read;
    stream.buffering = channel->is_device() ? Buffering::line : Buffering::full;
    stream.channel = std::move(channel);
    stream.buffer.resize(kStreamBufferSize);
    return stream;
}

std::optional<TextStream> open_stream(const std::string& name, platform::OpenMode mode,
                                      platform::OpenedDestinations& destinations) {
    platform::ChannelPtr channel = platform::open_channel(name, mode, destinations);
    if (!channel) return std::nullopt;
    return stream_on(std::move(channel), mode);
}

TextStream standard_stream(int fd) {
    TextStream stream = stream_on(platform::standard_channel(fd), platform::OpenMode::write);
    if (fd == 2 || stream.channel->is_device()) stream.buffering = Buffering::none;
    return stream;
}

void set_full_buffering(TextStream& stream) {
    stream.buffering = Buffering::full;
}

bool read_line(TextStream& stream, std::string& line, std::size_t limit) {
    const std::size_t most = limit > 0 ? limit - 1 : 0;
    std::size_t copied = 0;
    while (copied < most && has_input(stream)) {
        const char* start = stream.buffer.data() + stream.position;
        std::size_t take = std::min(stream.count - stream.position, most - copied);
        const void* line_end = std::memchr(start, kLineFeed, take);
        if (line_end != nullptr)
            take = static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
        if (copied == 0) line.clear();
        line.append(start, take);
        stream.position += take;
        copied += take;
        if (line_end != nullptr) break;
    }
    return copied > 0 && !stream.in_error;
}

int read_char(TextStream& stream) {
    if (!has_input(stream)) return -1;
    return static_cast<unsigned char>(stream.buffer[stream.position++]);
}

bool at_end_of_file(const TextStream& stream) {
    return stream.end_of_file;
}

void write_text(TextStream& stream, std::string_view text) {
    // Pieces of at most half the buffer always fit once the buffer is handed over, even when
    // every byte is a LF that doubles.
    const std::size_t most = stream.buffer.size() / 2;
    bool line_ended = false;
    for (std::size_t at = 0; at < text.size(); at += most) {
        const std::string_view piece = text.substr(at, most);
        if (stream.buffer.size() - stream.count < 2 * piece.size()) hand_over(stream);
        line_ended = put_translated(stream, piece.data(), piece.size()) || line_ended;
    }
    if (stream.buffering == Buffering::none) {
        hand_over(stream);
    } else if (stream.buffering == Buffering::line &&
               (line_ended || text.find(kCarriageReturn) != std::string_view::npos)) {
        hand_over(stream);
    }
}

void write_char(TextStream& stream, char byte) {
    write_text(stream, std::string_view(&byte, 1));
}

bool flush_stream(TextStream& stream) {
    if (!stream.channel) return false;
    if (!stream.reading) hand_over(stream);
    return !stream.in_error;
}

int close_stream(TextStream& stream) {
    if (!stream.channel) return -1;
    bool good = flush_stream(stream);
    if (!stream.channel->close()) good = false;
    stream.channel.reset();
    return good ? 0 : -1;
}

}  // namespace jetlist::runtime
