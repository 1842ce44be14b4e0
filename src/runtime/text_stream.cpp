#include "runtime/text_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "platform/interruption.h"
#include "runtime/utf8.h"

namespace jetlist::runtime {

namespace {

using platform::kCarriageReturn;
using platform::kLineFeed;
constexpr std::size_t kShortText = 16;
// What the standard streams' failures are named by.
constexpr std::string_view kStandardOutputName = "standard output";
constexpr std::string_view kStandardErrorName = "standard error";
// Why a write to a stream that was closed, or moved from, fails.
constexpr std::string_view kClosedReason = "the stream is closed";

}  // namespace

TextStream::TextStream(platform::ChannelPtr channel, platform::OpenMode mode, std::string name)
    : channel_(std::move(channel)),
      name_(std::move(name)),
      reading_(mode == platform::OpenMode::read),
      buffering_(channel_->is_device() ? Buffering::line : Buffering::full),
      buffer_(kStreamBufferSize + 1) {}

TextStream::TextStream(TextStream&& other) noexcept
    : channel_(std::move(other.channel_)),
      name_(std::move(other.name_)),
      reading_(other.reading_),
      buffering_(other.buffering_),
      binary_(other.binary_),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      count_(std::exchange(other.count_, 0)),
      end_of_file_(other.end_of_file_),
      failure_(std::move(other.failure_)),
      marker_held_(other.marker_held_),
      data_ended_(other.data_ended_),
      received_(other.received_),
      limit_(other.limit_) {
    other.buffer_.clear();
}

TextStream& TextStream::operator=(TextStream&& other) noexcept {
    if (this != &other) {
        if (is_open()) static_cast<void>(close());
        channel_ = std::move(other.channel_);
        name_ = std::move(other.name_);
        reading_ = other.reading_;
        buffering_ = other.buffering_;
        binary_ = other.binary_;
        buffer_ = std::move(other.buffer_);
        other.buffer_.clear();
        position_ = std::exchange(other.position_, 0);
        count_ = std::exchange(other.count_, 0);
        end_of_file_ = other.end_of_file_;
        failure_ = std::move(other.failure_);
        marker_held_ = other.marker_held_;
        data_ended_ = other.data_ended_;
        received_ = other.received_;
        limit_ = other.limit_;
    }
    return *this;
}

TextStream::~TextStream() {
    // A failure here has no one left to hear of it; a caller that cares closes first.
    if (is_open()) static_cast<void>(close());
}

bool TextStream::is_device() const {
    return is_open() && channel_->is_device();
}

bool TextStream::is_terminal() const {
    return is_open() && channel_->is_terminal();
}

std::optional<platform::FileIdentity> TextStream::identity() const {
    if (!is_open()) return std::nullopt;
    return channel_->identity();
}

void TextStream::hand_over() {
    if (count_ == 0) return;
    // After a failed write the rest of the job is dropped: the failure is reported once.
    if (!failure_) {
        const platform::Outcome written = channel_->write(buffer_.data(), count_);
        if (!written) latch(written.error());
    }
    count_ = 0;
}

void TextStream::latch(const platform::Failure& failure) {
    if (failure_) return;
    failure_ = failure;
    if (failure_->name.empty()) failure_->name = name_;
}

// Translates the text straight into the buffer; the caller has made room for the worst case,
// every byte a LF. One pass, no hand-over checks: the listing writes a few texts per line.
bool TextStream::put_translated(const char* data, std::size_t size) {
    if (binary_) {
        std::memcpy(buffer_.data() + count_, data, size);
        count_ += size;
        return std::memchr(data, kLineFeed, size) != nullptr;
    }
    char* out = buffer_.data() + count_;
    bool line_ended = false;
    // A short text (a line prefix, one character) is copied byte by byte: cheaper than a
    // search and a copy call.
    if (size <= kShortText) {
        for (const char* end = data + size; data != end; ++data) {
            if (*data == kLineFeed) {
                *out++ = kCarriageReturn;
                line_ended = true;
            }
            *out++ = *data;
        }
        size = 0;
    }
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
    count_ = static_cast<std::size_t>(out - buffer_.data());
    return line_ended;
}

// Drops every CR; returns the cleaned length.
std::size_t TextStream::clean_input(char* data, std::size_t size) {
    char* out = static_cast<char*>(std::memchr(data, kCarriageReturn, size));
    if (out == nullptr) return size;
    const char* end = data + size;
    for (const char* in = out; in < end; ++in) {
        if (*in != kCarriageReturn) *out++ = *in;
    }
    return static_cast<std::size_t>(out - data);
}

// Adds the next system read behind the bytes held, which the caller has moved to the front.
// A Ctrl-Z that ends a read is kept back: it is delivered in front of the next read's bytes,
// and dropped when no more come. False when the data has ended or the read failed.
bool TextStream::read_more() {
    while (is_open() && !failure_ && !data_ended_) {
        // An interrupted run stops reading: the job is being cancelled.
        if (platform::interrupted_signal() != 0) return false;
        std::size_t at = count_;
        if (marker_held_) buffer_[at++] = kEndMarker;
        std::size_t room = buffer_.size() - at;
        if (limit_)
            room = static_cast<std::size_t>(std::min<std::uint64_t>(room, *limit_ - received_));
        const platform::Expected<std::size_t, platform::Failure> got =
            room == 0 ? platform::Expected<std::size_t, platform::Failure>(std::size_t{0})
                      : channel_->read(buffer_.data() + at, room);
        if (!got) {
            latch(got.error());
            return false;
        }
        received_ += *got;
        if (*got == 0) {
            marker_held_ = false;
            data_ended_ = true;
            return false;
        }
        std::size_t size = *got;
        if (binary_) {
            count_ = at + size;
            return true;
        }
        marker_held_ = buffer_[at + size - 1] == kEndMarker;
        if (marker_held_) --size;
        end_of_file_ = false;
        const std::size_t before = count_;
        count_ = at + clean_input(buffer_.data() + at, size);
        // A read that brought only CR bytes (or a kept-back Ctrl-Z) is followed by the next.
        if (count_ > before) return true;
    }
    return false;
}

// Refills the read buffer; false when the data has ended or the read failed.
bool TextStream::refill() {
    position_ = 0;
    count_ = 0;
    return read_more();
}

std::string_view TextStream::peek(std::size_t size) {
    size = std::min(size, kStreamBufferSize);
    if (count_ - position_ < size) {
        std::memmove(buffer_.data(), buffer_.data() + position_, count_ - position_);
        count_ -= position_;
        position_ = 0;
        // A file is read as far as asked; data that may come slowly (a pipe, a terminal) only
        // as far as one read brings it.
        if (channel_ != nullptr && channel_->is_ordinary_file()) {
            while (count_ < size && read_more()) {
            }
        } else if (count_ == 0) {
            static_cast<void>(read_more());
        }
    }
    return {buffer_.data() + position_, std::min(size, count_ - position_)};
}

bool TextStream::has_input() {
    if (position_ < count_) return true;
    if (refill()) return true;
    end_of_file_ = true;
    return false;
}

bool TextStream::read_line(std::string& line, std::size_t limit) {
    const std::size_t most = limit > 0 ? limit - 1 : 0;
    std::size_t copied = 0;
    while (copied < most && has_input()) {
        const char* start = buffer_.data() + position_;
        std::size_t take = std::min(count_ - position_, most - copied);
        const void* line_end = std::memchr(start, kLineFeed, take);
        if (line_end != nullptr) {
            take = static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
        }
        if (copied == 0) line.clear();
        line.append(start, take);
        position_ += take;
        copied += take;
        if (line_end != nullptr) break;
    }
    return copied > 0 && !failure_;
}

bool TextStream::read_line(std::string_view& line, std::string& spare, std::size_t limit) {
    const std::size_t most = limit > 0 ? limit - 1 : 0;
    if (most > 0 && position_ < count_) {
        const char* start = buffer_.data() + position_;
        const std::size_t take = std::min(count_ - position_, most);
        const void* line_end = std::memchr(start, kLineFeed, take);
        if (line_end != nullptr || take == most) {
            const std::size_t size =
                line_end == nullptr
                    ? take
                    : static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
            position_ += size;
            line = {start, size};
            return !failure_;
        }
    }
    if (!read_line(spare, limit)) return false;
    line = spare;
    return true;
}

int TextStream::read_char() {
    if (!has_input()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
}

void TextStream::write(std::string_view text) {
    if (!is_open()) {
        latch({platform::Action::write, name_, std::string(kClosedReason)});
        return;
    }
    // Pieces of at most half the buffer always fit once the buffer is handed over, even when
    // every byte is a LF that doubles.
    const std::size_t most = buffer_.size() / 2;
    bool line_ended = false;
    for (std::size_t at = 0; at < text.size(); at += most) {
        const std::string_view piece = text.substr(at, most);
        if (buffer_.size() - count_ < 2 * piece.size()) hand_over();
        line_ended = put_translated(piece.data(), piece.size()) || line_ended;
    }
    // Only a line-buffered stream looks for a CR: the listing's writes need no second scan.
    if (buffering_ == Buffering::none ||
        (buffering_ == Buffering::line &&
         (line_ended || text.find(kCarriageReturn) != std::string_view::npos))) {
        hand_over();
    }
}

void TextStream::write(char byte) {
    write(std::string_view(&byte, 1));
}

void TextStream::write_line(std::string_view start, std::string_view rest) {
    if (put_line(start, rest)) return;
    write(start);
    write(rest);
    write(kLineFeed);
}

// A listing's printed line, its prefix and its text, goes into the buffer in two copies and a
// CR LF when nothing in it needs translating and nothing makes the stream hand it over;
// false, and nothing put, otherwise. The copies are searched for a LF at once: a listing's line
// never holds one, and one search is cheaper than two.
bool TextStream::put_line(std::string_view start, std::string_view rest) {
    const std::size_t size = start.size() + rest.size() + 2;
    if (!is_open() || binary_ || buffering_ != Buffering::full || size > buffer_.size() / 2) {
        return false;
    }
    if (buffer_.size() - count_ < size) hand_over();
    // An empty view may have no data: copy() takes it where memcpy may not.
    char* const line = buffer_.data() + count_;
    char* out = line;
    out += start.copy(out, start.size());
    out += rest.copy(out, rest.size());
    if (std::memchr(line, kLineFeed, size - 2) != nullptr) return false;
    *out++ = kCarriageReturn;
    *out = kLineFeed;
    count_ += size;
    return true;
}

platform::Outcome TextStream::rewind() {
    if (!is_open())
        return platform::failure(platform::Action::read, name_, std::string(kClosedReason));
    // A stream that wrote reads back what it wrote.
    if (!reading_) {
        hand_over();
        if (failure_) return platform::unexpected(*failure_);
        reading_ = true;
    }
    if (const platform::Outcome rewound = channel_->rewind(); !rewound) {
        return platform::failure(platform::Action::read, name_, rewound.error().reason);
    }
    // A read that failed ended the first reading's data: the second ends there too, and the
    // failure was the first reading's to tell.
    if (data_ended_ || failure_) limit_ = received_;
    failure_.reset();
    received_ = 0;
    position_ = 0;
    count_ = 0;
    end_of_file_ = false;
    marker_held_ = false;
    data_ended_ = false;
    return platform::Done{};
}

bool TextStream::flush() {
    if (!is_open()) return false;
    if (!reading_) hand_over();
    return !failure_;
}

bool TextStream::close() {
    if (!is_open()) return false;
    const bool flushed = flush();
    const platform::Outcome closed = channel_->close();
    if (!closed) latch(closed.error());
    channel_.reset();
    return flushed && closed.has_value();
}

void TextStream::abort() {
    if (!is_open()) return;
    count_ = 0;
    channel_->abort();
    channel_.reset();
}

OpenedStream open_stream(const std::string& name, platform::OpenMode mode,
                         platform::OpenedDestinations& destinations,
                         const platform::SocketTimes& times) {
    platform::OpenResult channel = platform::try_open_channel(name, mode, destinations, times);
    if (!channel) return platform::unexpected(channel.error());
    return TextStream(std::move(*channel), mode, name);
}

TextStream standard_stream(platform::StandardStream which, platform::TerminalLine* line) {
    const bool error = which == platform::StandardStream::error;
    platform::ChannelPtr channel = platform::standard_channel(which);
    if (line != nullptr && channel->is_terminal()) {
        const platform::TerminalWriter writer = error ? platform::TerminalWriter::standard_error
                                                      : platform::TerminalWriter::standard_output;
        channel = platform::noting_channel(std::move(channel), *line, writer);
    }
    TextStream stream(std::move(channel), platform::OpenMode::write,
                      std::string(error ? kStandardErrorName : kStandardOutputName));
    if (error || stream.is_device()) stream.set_buffering(Buffering::none);
    return stream;
}

}  // namespace jetlist::runtime
