#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/channel.h"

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

// A TCP connection to a network printer (IPv4 or IPv6); null when the address is malformed,
// unknown or refuses the connection. A write fails once the peer has closed or reset the
// connection. Closing ends the sending side and waits a few seconds for the printer to close
// its side: a reset is a failure, a printer that stays silent is not.
ChannelPtr open_socket(std::string_view text);

}  // namespace jetlist::platform
