#pragma once

#include <string_view>

#include "platform/channel.h"

namespace jetlist::platform {

// Who wrote to the run's terminal.
enum class TerminalWriter { none, standard_output, standard_error, console };

// Where the run left the cursor of its terminal: at the start of a line or inside one, and who
// wrote last. Standard output, standard error and the console note what they write there, so
// that the run can end a line it leaves open and the shell's prompt starts on a line of its own.
class TerminalLine {
  public:
    // Follows the bytes as the terminal takes them: CR and LF end a line, BEL and the index
    // control (ESC "D", down in the same column) leave it as it is, every other byte is text.
    void note(TerminalWriter writer, std::string_view bytes);
    // The writer of the line left open; none when the cursor is at the start of a line.
    TerminalWriter open_line_writer() const {
        return inside_line_ ? writer_ : TerminalWriter::none;
    }

  private:
    TerminalWriter writer_ = TerminalWriter::none;
    bool inside_line_ = false;
};

// The channel that writes to a terminal, noting each write on the line as the writer's.
ChannelPtr noting_channel(ChannelPtr channel, TerminalLine& line, TerminalWriter writer);

}  // namespace jetlist::platform
