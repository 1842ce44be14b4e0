/*
 * Provides TCP peers on the loopback address for tests: one that accepts a single connection and
 * treats it in a chosen way, one that refuses connections and one that leaves them unanswered. The
 * listener works on a thread of its own; a mutex and one condition variable carry the finished and
 * resumed flags between it and the test. The received bytes have no lock and are handed over by
 * joining the thread. The other two need no thread, since the state of their sockets does the
 * work.
 */
#include "platform/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace jetlist::testing {

namespace {

// Binds a fresh socket to the loopback address of the family on a free port; -1 on failure.
int bind_loopback(int family, int& port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Zeroed storage leaves the port at 0, which asks the system to pick a free one; getsockname
    // then tells which it was.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (family == AF_INET6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        length = sizeof *address;
    } else {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *address;
    }
    auto* generic = reinterpret_cast<sockaddr*>(&storage);
    if (::bind(fd, generic, length) != 0 || ::getsockname(fd, generic, &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}

}  // namespace

LoopbackListener::LoopbackListener(int family, PeerBehaviour behaviour)
    : family_(family), behaviour_(behaviour) {
    listening_fd_ = bind_loopback(family, port_);
    if (listening_fd_ < 0) return;
    if (::listen(listening_fd_, 1) != 0) {
        ::close(listening_fd_);
        listening_fd_ = -1;
        return;
    }
    // Starts last, when the socket already listens, so a client can connect as soon as the
    // constructor returns, even before the thread reaches accept.
    thread_ = std::thread([this] { serve(); });
}

LoopbackListener::~LoopbackListener() {
    // A stalled thread must be released before the join, or the join would never return. The
    // descriptors are closed only after it, when the thread can no longer use them.
    resume_reading();
    // Wakes an accept that no connection came to.
    if (listening_fd_ >= 0) ::shutdown(listening_fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (connection_fd_ >= 0) ::close(connection_fd_);
    if (listening_fd_ >= 0) ::close(listening_fd_);
}

std::string LoopbackListener::address() const {
    const std::string port = std::to_string(port_);
    return family_ == AF_INET6 ? "[::1]:" + port : "127.0.0.1:" + port;
}

// Waits for the thread to end, so the peer must have closed its side first, and a stalled listener
// needs resume_reading before this call.
std::string LoopbackListener::received() {
    if (thread_.joinable()) thread_.join();
    return received_;
}

bool LoopbackListener::finished_within(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finished_signal_.wait_for(lock, limit, [this] { return finished_; });
}

void LoopbackListener::resume_reading() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so that the change cannot fall between the waiting thread's check
        // and its sleep, where the wake-up would be lost.
        resumed_ = true;
    }
    finished_signal_.notify_all();
}

void LoopbackListener::serve() {
    take_connection();
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finished_signal_.notify_all();
}

void LoopbackListener::take_connection() {
    int fd;
    do {
        fd = ::accept4(listening_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    if (behaviour_ == PeerBehaviour::close_at_once) {
        ::close(fd);
        return;
    }
    // The connection is accepted but not read, so a sender that keeps writing fills the socket
    // buffers and then blocks or is told to wait.
    if (behaviour_ == PeerBehaviour::stalled) {
        std::unique_lock lock(mutex_);
        finished_signal_.wait(lock, [this] { return resumed_; });
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes mean that the peer closed in order. An error other than a reset also ends the
        // loop but leaves ending_ as it was.
        if (got == 0) ending_ = ConnectionEnd::orderly;
        if (got < 0 && errno == ECONNRESET) ending_ = ConnectionEnd::reset;
        if (got <= 0) break;
        received_.append(chunk, static_cast<std::size_t>(got));
    }
    if (behaviour_ == PeerBehaviour::stay_connected) {
        // Kept open for the destructor to close, so the peer sees no end from this side after
        // finishing its own.
        connection_fd_ = fd;
        return;
    }
    if (behaviour_ == PeerBehaviour::reset_at_end) {
        // A close that lingers for no time sends a reset.
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(fd);
}

// The socket is bound but never listens, so connections are refused while the port stays reserved
// against other programs.
RefusingPort::RefusingPort() {
    fd_ = bind_loopback(AF_INET, port_);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// The longest a filler connection may take on loopback when the queue still has room.
constexpr int kFillerWaitMs = 200;
constexpr int kMostFillers = 16;

enum class FillerState { connected, pending, failed };

// Starts a connection to the port and waits a little for it.
FillerState start_filler(int fd, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return FillerState::connected;
    }
    if (errno != EINPROGRESS) return FillerState::failed;
    pollfd watch{fd, POLLOUT, 0};
    const int ready = ::poll(&watch, 1, kFillerWaitMs);
    if (ready == 0) return FillerState::pending;
    // A socket turns ready when its connect fails as well as when it succeeds; SO_ERROR tells
    // which.
    int error = 0;
    socklen_t length = sizeof error;
    const bool connected =
        ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    return connected ? FillerState::connected : FillerState::failed;
}

}  // namespace

// Fills the accept queue of a socket that never accepts, until a filler gets no answer in time. If
// the first connects and the second is still pending after 200 ms, the loop stops with two fillers
// and silent_ true. A failure or sixteen connected fillers leave silent_ false.
SilentPort::SilentPort() {
    fd_ = bind_loopback(AF_INET, port_);
    if (fd_ < 0 || ::listen(fd_, 0) != 0) return;
    while (!silent_ && static_cast<int>(fillers_.size()) < kMostFillers) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (filler < 0) return;
        // Stored before the connection is tried, so the destructor closes it whatever the outcome.
        fillers_.push_back(filler);
        const FillerState state = start_filler(filler, port_);
        if (state == FillerState::failed) return;
        silent_ = state == FillerState::pending;
    }
}

SilentPort::~SilentPort() {
    for (const int filler : fillers_) ::close(filler);
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace jetlist::testing
