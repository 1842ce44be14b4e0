/*
 * Gives parse_socket_address texts that split into a host and a port, then texts for which it must
 * return no address.
 */
#include <gtest/gtest.h>

#include "platform/socket_channel.h"

namespace jetlist::platform {
namespace {

TEST(SocketAddress, HostAndPortApart) {
    // Without a port the result is 9100. Brackets are taken off the host and let a port follow an
    // IPv6 address; a bare "fe80::2" has several colons, so it is all host.
    const struct {
        std::string_view text;
        std::string host;
        int port;
    } cases[] = {
        {"printer", "printer", 9100},  {"printer:515", "printer", 515},
        {"10.0.0.7:1", "10.0.0.7", 1}, {"printer:65535", "printer", 65535},
        {"[::1]", "::1", 9100},        {"[fe80::2]:9101", "fe80::2", 9101},
        {"fe80::2", "fe80::2", 9100},
    };
    for (const auto& c : cases) {
        const std::optional<SocketAddress> address = parse_socket_address(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(SocketAddress, MalformedIsRefused) {
    for (std::string_view text :
         {"", ":9100", "printer:", "printer:0", "printer:65536", "printer:-1", "printer:+1",
          "printer:91 00", "[]:9100", "[::1", "[::1]9100", "[::1]:"}) {
        EXPECT_FALSE(parse_socket_address(text)) << text;
    }
}

}  // namespace
}  // namespace jetlist::platform
