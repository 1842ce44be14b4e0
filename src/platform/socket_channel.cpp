#include "platform/socket_channel.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>

namespace jetlist::platform {

namespace {

// How long a close waits for the printer to close its side after the whole job was sent.
constexpr std::chrono::milliseconds kCloseWait{5000};

constexpr int kHighestPort = 65535;

class SocketChannel final : public Channel {
  public:
    explicit SocketChannel(int fd) : fd_(fd) {}
    ~SocketChannel() override {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketChannel(const SocketChannel&) = delete;
    SocketChannel& operator=(const SocketChannel&) = delete;

    // The job only flows towards the printer; what it sends back is drained on close.
    long read(char*, std::size_t) override { return -1; }
    bool write(const char* data, std::size_t size) override;
    // A connection is buffered like a file.
    bool is_device() const override { return false; }
    bool close() override;

  private:
    bool wait_for_peer_close();
    int fd_;
};

bool SocketChannel::write(const char* data, std::size_t size) {
    while (size > 0) {
        // A peer that has gone must give a failed write, never a SIGPIPE.
        const ssize_t sent = ::send(fd_, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads and drops what the printer sends until it closes; false on a reset or error.
bool SocketChannel::wait_for_peer_close() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kCloseWait;
    char scratch[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return true;
        pollfd watch{fd_, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A printer that keeps its side open has still taken the whole job.
        if (ready == 0) return true;
        const ssize_t got = ::recv(fd_, scratch, sizeof scratch, 0);
        if (got == 0) return true;
        if (got < 0 && errno != EINTR) return false;
    }
}

bool SocketChannel::close() {
    if (fd_ < 0) return true;
    bool good = ::shutdown(fd_, SHUT_WR) == 0 && wait_for_peer_close();
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
        good = false;
    }
    if (::close(fd_) != 0) good = false;
    fd_ = -1;
    return good;
}

// Connects, finishing a connect that a signal interrupted.
bool connect_socket(int fd, const addrinfo& address) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return true;
    if (errno != EINTR) return false;
    pollfd watch{fd, POLLOUT, 0};
    while (::poll(&watch, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    int result = 0;
    socklen_t length = sizeof result;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) == 0 && result == 0;
}

int connect_to(const SocketAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    if (::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    for (const addrinfo* each = found; each != nullptr && connected < 0; each = each->ai_next) {
        const int fd =
            ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
        if (fd < 0) continue;
        if (connect_socket(fd, *each)) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

std::optional<int> parse_port(std::string_view text) {
    int port = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    if (port < 1 || port > kHighestPort) return std::nullopt;
    return port;
}

}  // namespace

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
    SocketAddress address;
    std::string_view rest;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    } else if (text.find(':') != text.rfind(':')) {
        address.host = text;
    } else {
        const std::size_t colon = text.find(':');
        address.host = text.substr(0, colon);
        if (colon != std::string_view::npos) rest = text.substr(colon);
    }
    if (address.host.empty()) return std::nullopt;
    if (!rest.empty()) {
        const std::optional<int> port = parse_port(rest.substr(1));
        if (!port) return std::nullopt;
        address.port = *port;
    }
    return address;
}

ChannelPtr open_socket(std::string_view text) {
    const std::optional<SocketAddress> address = parse_socket_address(text);
    if (!address) return nullptr;
    const int fd = connect_to(*address);
    if (fd < 0) return nullptr;
    return std::make_unique<SocketChannel>(fd);
}

}  // namespace jetlist::platform
