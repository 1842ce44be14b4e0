#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace jetlist::testing {

// What the printer on the far side of a test connection does with the one connection it takes.
enum class PeerBehaviour {
    read_to_end,     // reads everything, then closes
    close_at_once,   // closes before reading anything
    stay_connected,  // reads everything, then keeps its side open until the listener goes
    reset_at_end,    // reads everything, then resets the connection instead of closing it
};

// A printer stand-in on the loopback address of a family (AF_INET or AF_INET6) and a free
// port, serving one connection on its own thread.
class LoopbackListener {
  public:
    LoopbackListener(int family, PeerBehaviour behaviour);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // False when the family has no loopback address here.
    bool listening() const { return listening_fd_ >= 0; }
    // "127.0.0.1:port" or "[::1]:port".
    std::string address() const;
    // Everything the connection carried; waits for the peer to finish.
    std::string received();
    // Waits up to limit for a connection to come and end; false when none has ended yet.
    bool finished_within(std::chrono::milliseconds limit);

  private:
    void serve();
    void take_connection();

    int family_;
    PeerBehaviour behaviour_;
    int listening_fd_ = -1;
    int connection_fd_ = -1;
    int port_ = 0;
    std::string received_;
    std::mutex mutex_;
    std::condition_variable finished_signal_;
    bool finished_ = false;
    std::thread thread_;
};

// A port on 127.0.0.1 that is bound but does not listen, so a connection to it is refused
// while the port stays reserved. Closed at the end of its scope.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace jetlist::testing
