/*
 * Without a terminal, text goes to the stream and a key read answers at once with carriage return,
 * so prompt_and_wait cannot hold up an unattended run.
 */
#include "console/console.h"

#include "runtime/format.h"

namespace jetlist::console {

void StreamConsole::write(std::string_view text) {
    standard_error_.write(text);
}

int StreamConsole::read_key() {
    return kNoTerminalKey;
}

void console_print(Console& console, std::string_view text) {
    console.write(text);
}

void prompt_and_wait(Console& console, std::string_view message) {
    console.write(runtime::format(kPromptFormat, {message}));
    console.wait_for_key();
    console.read_key();
}

}  // namespace jetlist::console
