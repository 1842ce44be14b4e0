#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/channel.h"
#include "platform/failure.h"

namespace jetlist::platform {

// The raw printing port of network printers, used when an address names none.
inline constexpr int kDefaultPrinterPort = 9100;

struct SocketAddress {
    std::string host;
    int port = kDefaultPrinterPort;
};

// "host", "host:port", "[v6-address]" or "[v6-address]:port"; a v6 address with no brackets
// is taken whole as the host. Nothing when the host is empty or the port is not 1 to 65535.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

// The reasons given when a network printer cannot be opened for a cause of this program's own.
inline constexpr std::string_view kConnectTimedOutReason = "connection timed out";
inline constexpr std::string_view kMalformedAddressReason =
    "not an address of the form host[:port]";

// How long a destination may keep the run waiting: a network printer, and (stall only) a
// named pipe that no reader has opened yet.
struct SocketTimes {
    // How long a printer may take to accept the connection; a printer that is switched off
    // or unplugged gives no answer at all, and the system alone would wait minutes.
    std::chrono::milliseconds connect{30000};
    // How long a close waits for the printer to close its side after the whole job was sent.
    std::chrono::milliseconds close_wait{5000};
    // How long a printer may take no data (out of paper, a jam) before on_stall is told; the
    // run goes on waiting for it, as printers expect, and can still be interrupted.
    std::chrono::milliseconds stall{10000};
    // Told the printer's host:port (a pipe's path) once for each stall; nothing is told when
    // it is empty.
    std::function<void(const std::string& target)> on_stall{};
};

// A TCP connection to a network printer (IPv4 or IPv6). On failure, the target (host:port,
// or the text when it is no address) and the reason: malformed, unknown host, refused, timed
// out. A write fails once the peer has closed or reset the connection. Closing ends the
// sending side and waits up to close_wait for the printer to close its side: a reset is a
// failure, a printer that stays silent is not. Aborting resets the connection.
OpenResult try_open_socket(std::string_view text, const SocketTimes& times);
}  // namespace jetlist::platform
