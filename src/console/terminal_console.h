#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/terminal.h"

namespace jetlist::console {

// The console on the controlling terminal. Keys are read in key mode, set only while a wait
// runs: bytes read during a wait are kept here until read_key takes them, so the terminal
// is back in its own mode whenever no wait runs.
class TerminalConsole : public Console {
  public:
    explicit TerminalConsole(std::unique_ptr<platform::Terminal> terminal);

    void write(std::string_view text) override;
    int read_key() override;
    bool key_waiting() override;
    void wait_for_key() override;

  private:
    // Reads until the bytes kept make a complete key; timeout_ms as for a wait for input.
    // False when no key came in that time.
    bool collect_key(int timeout_ms);
    // Appends what one read of the terminal brings; false when it failed or hung up.
    bool read_chunk();
    bool key_complete() const;

    std::unique_ptr<platform::Terminal> terminal_;
    std::string input_;                     // bytes read, not yet taken as keys
    bool input_settled_ = false;            // no more bytes came after the last ones
    bool input_failed_ = false;             // the terminal cannot be read any more
    std::optional<int> pending_scan_code_;  // the second half of an extended key
};

// What console text becomes on the terminal: the console rules in the terminal's controls,
// every other control byte as its glyph.
std::string terminal_bytes(std::string_view text);

}  // namespace jetlist::console
