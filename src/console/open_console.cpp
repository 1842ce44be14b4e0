/*
 * Picks the console once, by whether a terminal opens. The fallback ignores line and keeps a
 * reference to standard_error, which must therefore outlive it.
 */
#include "console/console.h"
#include "console/terminal_console.h"

namespace jetlist::console {

std::unique_ptr<Console> open_console(runtime::TextStream& standard_error,
                                      platform::TerminalLine* line) {
    if (auto terminal = platform::open_terminal()) {
        if (line != nullptr) terminal->note_writes_on(*line);
        return std::make_unique<TerminalConsole>(std::move(terminal));
    }
    return std::make_unique<StreamConsole>(standard_error);
}

}  // namespace jetlist::console
