#pragma once

#include <memory>
#include <string_view>

#include "platform/terminal_line.h"
#include "runtime/text_stream.h"

namespace jetlist::console {

// Where console text goes and where keys come from: the terminal, or with no terminal
// standard error and waits that end at once.
class Console {
  public:
    virtual ~Console() = default;
    // Shows text by the console rules: BEL rings and shows nothing, BS moves left but never
    // past the left edge, LF moves down and keeps the column, CR returns to the left edge,
    // every other control byte shows as one glyph.
    virtual void write(std::string_view text) = 0;
    // One key without echo: its code, 0 for the first half of an extended key (the next
    // call returns its scan code), -1 when the keyboard cannot be read.
    virtual int read_key() = 0;
    // Whether a complete key is waiting; a kept scan code does not count.
    virtual bool key_waiting() = 0;
    // Returns once a key is waiting, without using the processor meanwhile.
    virtual void wait_for_key() = 0;
};

// Console text of a run with no terminal: it goes to standard error, and every wait
// returns at once as if a key had been pressed.
class StreamConsole : public Console {
  public:
    explicit StreamConsole(runtime::TextStream& standard_error) : standard_error_(standard_error) {}
    void write(std::string_view text) override;
    int read_key() override;
    bool key_waiting() override { return true; }
    void wait_for_key() override {}

  private:
    runtime::TextStream& standard_error_;
};

// The key a wait reports when there is no keyboard to wait on.
inline constexpr int kNoTerminalKey = '\r';

// Prompts on the console are set on a row of their own, after one blank.
inline constexpr std::string_view kPromptFormat = "\n\r %s";

void console_print(Console& console, std::string_view text);

// Shows the message on a row of its own, waits for a key and reads it; the key is dropped.
void prompt_and_wait(Console& console, std::string_view message);

// The controlling terminal when the run has one (its writes noted on the line, when one is
// given), else the standard error form.
std::unique_ptr<Console> open_console(runtime::TextStream& standard_error,
                                      platform::TerminalLine* line = nullptr);

}  // namespace jetlist::console
