#include "platform/socket_channel.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>

#include "platform/interruption.h"
#include "platform/ready_wait.h"

namespace jetlist::platform {

namespace {

constexpr int kHighestPort = 65535;
constexpr int kNoLimit = -1;

using Clock = std::chrono::steady_clock;

// The milliseconds left until a deadline, for poll: 0 once it has passed.
int milliseconds_until(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until the socket is ready for events or the deadline passes; any interruption of
// the run ends the wait.
Readiness wait_until(int fd, short events, Clock::time_point deadline) {
    return wait_until_ready(fd, events, milliseconds_until(deadline),
                            InterruptionWatch::whole_run());
}

class SocketChannel final : public Channel {
  public:
    SocketChannel(int fd, std::string target, const SocketTimes& times)
        : fd_(fd), target_(std::move(target)), times_(times) {}
    ~SocketChannel() override {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketChannel(const SocketChannel&) = delete;
    SocketChannel& operator=(const SocketChannel&) = delete;

    // The job only flows towards the printer; what it sends back is drained on close.
    Expected<std::size_t, Failure> read(char* /*data*/, std::size_t /*size*/) override {
        return system_failure(Action::read, {}, EBADF);
    }
    Outcome write(const char* data, std::size_t size) override;
    // A connection is buffered like a file.
    bool is_device() const override { return false; }
    Outcome close() override;
    void abort() override;

  private:
    int wait_for_peer_close();
    int close_error();
    int fd_;
    std::string target_;
    SocketTimes times_;
};

Outcome SocketChannel::write(const char* data, std::size_t size) {
    const InterruptionWatch watch;
    const int stall_ms = static_cast<int>(times_.stall.count());
    bool stall_told = false;
    while (size > 0) {
        // Told once, a stall is then waited out without a limit.
        const Readiness readiness =
            wait_until_ready(fd_, POLLOUT, stall_told ? kNoLimit : stall_ms, watch);
        if (readiness == Readiness::interrupted) return system_failure(Action::write, {}, EINTR);
        if (readiness == Readiness::none) {
            if (times_.on_stall) times_.on_stall(target_);
            stall_told = true;
            continue;
        }
        // A peer that has gone must give a failed write, never a SIGPIPE. The send takes what
        // fits, so that a printer that stops taking data is met in the wait above.
        const ssize_t sent = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return system_failure(Action::write, {}, errno);
        }
        if (sent > 0) stall_told = false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return Done{};
}

// Reads and drops what the printer sends until it closes; 0, or the error number of a reset
// or another failure.
int SocketChannel::wait_for_peer_close() {
    const Clock::time_point deadline = Clock::now() + times_.close_wait;
    char scratch[4096];
    for (;;) {
        const Readiness readiness = wait_until(fd_, POLLIN, deadline);
        // A printer that keeps its side open has still taken the whole job.
        if (readiness == Readiness::none) return 0;
        if (readiness == Readiness::interrupted) return EINTR;
        if (readiness != Readiness::ready) return errno;
        const ssize_t got = ::recv(fd_, scratch, sizeof scratch, 0);
        if (got == 0) return 0;
        if (got < 0 && (errno != EINTR || stop_after_interruption(errno))) return errno;
    }
}

// The first of the failures of a close: its end of sending, the printer's answer, an error
// the connection holds, the release.
int SocketChannel::close_error() {
    if (::shutdown(fd_, SHUT_WR) != 0) return errno;
    if (const int error = wait_for_peer_close(); error != 0) return error;
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) return errno;
    return pending;
}

Outcome SocketChannel::close() {
    if (fd_ < 0) return Done{};
    int error = close_error();
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) return system_failure(Action::close, {}, error);
    return Done{};
}

void SocketChannel::abort() {
    if (fd_ < 0) return;
    // A close that lingers for no time resets the connection: the printer drops the job
    // instead of printing what it got as a whole one.
    const linger reset{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd_);
    fd_ = -1;
}

// Connects without waiting longer than the deadline; 0, or the error number (ETIMEDOUT when
// the time ran out, EINTR when the run was interrupted).
int connect_socket(int fd, const addrinfo& address, Clock::time_point deadline) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
    if (errno != EINPROGRESS && errno != EINTR) return errno;
    const Readiness readiness = wait_until(fd, POLLOUT, deadline);
    if (readiness == Readiness::none) return ETIMEDOUT;
    if (readiness == Readiness::interrupted) return EINTR;
    if (readiness == Readiness::failed) return errno;
    int result = 0;
    socklen_t length = sizeof result;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) return errno;
    return result;
}

// Why target could not be connected: the time ran out, or the system's reason.
Unexpected<Failure> connect_failure(const std::string& target, int error_number) {
    if (error_number == ETIMEDOUT) {
        return failure(Action::open, target, std::string(kConnectTimedOutReason));
    }
    return system_failure(Action::open, target, error_number);
}

// A connected socket, blocking again for the job.
Expected<int, Failure> connect_one(const addrinfo& address, Clock::time_point deadline,
                                   const std::string& target) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            address.ai_protocol);
    if (fd < 0) return connect_failure(target, errno);
    int error = connect_socket(fd, address, deadline);
    if (error == 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
    }
    if (error == 0) return fd;
    ::close(fd);
    return connect_failure(target, error);
}

std::string target_of(const SocketAddress& address) {
    const bool v6 = address.host.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + address.host + "]" : address.host;
    return host + ":" + std::to_string(address.port);
}

// Tries the addresses of the host in turn, all within the one connect timeout.
Expected<int, Failure> connect_to(const SocketAddress& address, std::chrono::milliseconds timeout) {
    const std::string target = target_of(address);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    if (const int error = ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
        error != 0) {
        return failure(Action::open, target, ::gai_strerror(error));
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    Expected<int, Failure> connected = connect_failure(target, EADDRNOTAVAIL);
    for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
        connected = connect_one(*each, deadline, target);
        // The next address gets no time once this one used it up or the run was interrupted.
        if (connected || Clock::now() >= deadline || interrupted_signal() != 0) break;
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

OpenResult try_open_socket(std::string_view text, const SocketTimes& times) {
    const std::optional<SocketAddress> address = parse_socket_address(text);
    if (!address)
        return failure(Action::open, std::string(text), std::string(kMalformedAddressReason));
    const Expected<int, Failure> fd = connect_to(*address, times.connect);
    if (!fd) return unexpected(fd.error());
    return ChannelPtr(std::make_unique<SocketChannel>(*fd, target_of(*address), times));
}

}  // namespace jetlist::platform
