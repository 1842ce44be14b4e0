/*
 * Tracks whether terminal output left the cursor inside a line. A channel wrapped by
 * noting_channel forwards each call and, after a successful write, hands the written bytes to
 * TerminalLine::note. Wrappers given the same TerminalLine share its state by reference, so it
 * must outlive them.
 */
#include "platform/terminal_line.h"

#include <utility>

#include "platform/ascii.h"

namespace jetlist::platform {

namespace {

constexpr char kIndexFinal = 'D';

// A channel that hands every byte on and notes what reached the terminal.
class NotingChannel final : public Channel {
  public:
    NotingChannel(ChannelPtr channel, TerminalLine& line, TerminalWriter writer)
        : channel_(std::move(channel)), line_(line), writer_(writer) {}

    Expected<std::size_t, Failure> read(char* data, std::size_t size) override {
        return channel_->read(data, size);
    }
    Outcome write(const char* data, std::size_t size) override {
        Outcome written = channel_->write(data, size);
        // A failed write is not noted: the line keeps its earlier state and writer.
        if (written) line_.note(writer_, std::string_view(data, size));
        return written;
    }
    bool is_device() const override { return channel_->is_device(); }
    bool is_ordinary_file() const override { return channel_->is_ordinary_file(); }
    bool is_terminal() const override { return channel_->is_terminal(); }
    Outcome close() override { return channel_->close(); }
    void abort() override { channel_->abort(); }
    std::optional<FileIdentity> identity() const override { return channel_->identity(); }

  private:
    ChannelPtr channel_;
    TerminalLine& line_;
    TerminalWriter writer_;
};

}  // namespace

void TerminalLine::note(TerminalWriter writer, std::string_view bytes) {
    // An empty write must not replace the writer, or it would be named for a line that another
    // left open.
    if (bytes.empty()) return;
    writer_ = writer;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == kLineFeed || byte == kCarriageReturn) {
            inside_line_ = false;
        } else if (byte == kEscape && i + 1 < bytes.size() && bytes[i + 1] == kIndexFinal) {
            // Steps over the "D" too, which would otherwise count as text: after "ab", LF, ESC "D"
            // the cursor still counts as at a line start.
            ++i;
        } else if (byte != kBell) {
            inside_line_ = true;
        }
    }
}

ChannelPtr noting_channel(ChannelPtr channel, TerminalLine& line, TerminalWriter writer) {
    return std::make_unique<NotingChannel>(std::move(channel), line, writer);
}

}  // namespace jetlist::platform
