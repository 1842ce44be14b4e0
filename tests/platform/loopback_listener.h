#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jetlist::testing {

// What the printer on the far side of a test connection does with the one connection it takes.
enum class PeerBehaviour {
    read_to_end,     // reads everything, then closes
    close_at_once,   // closes before reading anything
    stay_connected,  // reads everything, then keeps its side open until the listener goes
    reset_at_end,    // reads everything, then resets the connection instead of closing it
    stalled,         // takes no data until resume_reading, then reads everything and closes
};

// How the connection that a listener served came to its end.
enum class ConnectionEnd {
    none,     // no connection, or it has not ended
    orderly,  // the peer closed its side
    reset,    // the peer reset the connection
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
    // How the connection ended, once finished_within or received has seen it end.
    ConnectionEnd ending() const { return ending_; }
    // Lets a stalled peer take data again.
    void resume_reading();

  private:
    void serve();
    void take_connection();

    int family_;
    PeerBehaviour behaviour_;
    int listening_fd_ = -1;
    int connection_fd_ = -1;
    int port_ = 0;
    std::string received_;
    ConnectionEnd ending_ = ConnectionEnd::none;
    std::mutex mutex_;
    std::condition_variable finished_signal_;
    bool finished_ = false;
    bool resumed_ = false;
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

// A port on 127.0.0.1 that listens but never accepts, its queue filled by connections of its
// own: the system drops every further attempt to connect, so a connection neither succeeds
// nor is refused, like a printer that is switched off.
class SilentPort {
  public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // False when the queue could not be filled here.
    bool silent() const { return silent_; }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
    bool silent_ = false;
    std::vector<int> fillers_;
};

}  // namespace jetlist::testing
