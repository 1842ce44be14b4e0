#include "console/terminal_console.h"

#include <array>

#include "console/key_decoder.h"
#include "platform/ascii.h"

namespace jetlist::console {

namespace {

using platform::kBell;
using platform::kCarriageReturn;
using platform::kLineFeed;
constexpr char kBackspace = '\b';
constexpr char kDelete = '\x7f';

// The terminal's index control: one row down in the same column, scrolling at the bottom.
constexpr std::string_view kIndex =
    "\x1b"
    "D";

// The PC's glyphs for the control bytes 0x00 to 0x1F, in UTF-8; NUL shows as a blank.
constexpr std::array<std::string_view, 32> kControlGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
constexpr std::string_view kDeleteGlyph = "⌂";

// Bytes read from the terminal at a time.
constexpr std::size_t kReadChunk = 64;

// How long the rest of an escape sequence may take before its ESC counts as a key.
constexpr int kEscapeWaitMs = 50;

constexpr int kWaitForever = -1;
constexpr int kJustLook = 0;

}  // namespace

std::string terminal_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        switch (byte) {
            // The terminal itself rings, steps left stopping at the left edge without
            // erasing, and returns to the left edge.
            case kBell:
            case kBackspace:
            case kCarriageReturn:
                out.push_back(byte);
                break;
            case kLineFeed:
                out.append(kIndex);
                break;
            case kDelete:
                out.append(kDeleteGlyph);
                break;
            default:
                if (code < kControlGlyphs.size()) {
                    out.append(kControlGlyphs[code]);
                } else {
                    out.push_back(byte);
                }
        }
    }
    return out;
}

TerminalConsole::TerminalConsole(std::unique_ptr<platform::Terminal> terminal)
    : terminal_(std::move(terminal)) {}

void TerminalConsole::write(std::string_view text) {
    terminal_->write(terminal_bytes(text));
}

bool TerminalConsole::key_complete() const {
    return !input_.empty() && decode_key(input_, input_settled_).length > 0;
}

bool TerminalConsole::read_chunk() {
    char chunk[kReadChunk];
    const platform::Expected<std::size_t, platform::Failure> got =
        terminal_->read(chunk, sizeof chunk);
    if (got) input_.append(chunk, *got);
    return got.has_value();
}

bool TerminalConsole::collect_key(int timeout_ms) {
    while (!key_complete()) {
        if (input_failed_) return false;
        const int wait = input_.empty() ? timeout_ms : kEscapeWaitMs;
        const platform::InputState state = terminal_->wait_for_input(wait);
        if (state == platform::InputState::none) {
            if (input_.empty()) return false;
            input_settled_ = true;
            continue;
        }
        // A wait that failed or was interrupted reads nothing.
        if (state != platform::InputState::ready || !read_chunk()) {
            // What was read before still counts; nothing more is coming.
            input_failed_ = true;
            input_settled_ = true;
            continue;
        }
        input_settled_ = false;
    }
    return true;
}

bool TerminalConsole::key_waiting() {
    if (key_complete()) return true;
    platform::KeyModeScope keys(*terminal_);
    return collect_key(kJustLook);
}

void TerminalConsole::wait_for_key() {
    if (key_complete()) return;
    platform::KeyModeScope keys(*terminal_);
    collect_key(kWaitForever);
}

int TerminalConsole::read_key() {
    if (pending_scan_code_) {
        const int scan_code = *pending_scan_code_;
        pending_scan_code_.reset();
        return scan_code;
    }
    if (!key_complete()) {
        platform::KeyModeScope keys(*terminal_);
        if (!collect_key(kWaitForever)) return -1;
    }
    const DecodedKey key = decode_key(input_, input_settled_);
    input_.erase(0, key.length);
    if (key.code == 0) pending_scan_code_ = key.scan_code;
    return key.code;
}

}  // namespace jetlist::console
