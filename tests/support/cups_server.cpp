/*
 * Starts a private CUPS scheduler for a test and takes it down again. The constructor looks for
 * the needed programs, lays out the directories under root_ and calls start up to three times.
 * Each try picks a port, writes both configuration files, forks, and polls until the scheduler
 * takes a connection. port_ and pid_ carry the result to the client helpers and to stop, while
 * unavailable_ stays empty only after a successful start, so a test has to look at it before it
 * uses the helpers.
 */
#include "support/cups_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace jetlist::testing {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// With three attempts, each waiting up to 10 seconds for the start and 5 for the stop, a scheduler
// that hangs can hold the constructor for about 45 seconds.
constexpr milliseconds kStartLimit{10000};
constexpr milliseconds kStopLimit{5000};
constexpr milliseconds kPollInterval{50};
constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";
constexpr int kStartAttempts = 3;  // a free port can be taken by another test in between

// The directories below the server's root, each made before the scheduler starts.
constexpr const char* kDirectories[] = {"conf",  "spool", "spool/tmp", "cache",
                                        "state", "log",   "home"};

// Every path the scheduler uses lies below the root; nothing of the machine's own CUPS
// set-up takes part.
std::string files_configuration(const std::string& root) {
    return "ServerRoot " + root + "/conf\n" + "RequestRoot " + root + "/spool\n" + "TempDir " +
           root + "/spool/tmp\n" + "CacheDir " + root + "/cache\n" + "StateDir " + root +
           "/state\n" + "ErrorLog " + root + "/log/error_log\n" + "AccessLog " + root +
           "/log/access_log\n" + "PageLog " + root + "/log/page_log\n" + "SystemGroup root\n";
}

// Loopback only, no browsing, no web interface, and every operation open to every local
// client, so that lpadmin needs no password.
std::string server_configuration(int port) {
    return "Listen 127.0.0.1:" + std::to_string(port) + "\n" +
           "LogLevel debug\n"
           "Browsing Off\n"
           "WebInterface No\n"
           "DefaultAuthType None\n"
           "<Location />\n"
           "  Order allow,deny\n"
           "  Allow all\n"
           "</Location>\n"
           "<Policy default>\n"
           "  JobPrivateAccess all\n"
           "  JobPrivateValues none\n"
           "  SubscriptionPrivateAccess all\n"
           "  SubscriptionPrivateValues none\n"
           "  <Limit All>\n"
           "    Order deny,allow\n"
           "  </Limit>\n"
           "</Policy>\n";
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A port of 127.0.0.1 that nothing uses at this moment; 0 when none could be found.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back into
    // address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    int port = 0;
    if (::bind(fd, generic, length) == 0 && ::getsockname(fd, generic, &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    // The socket is closed by now, since the scheduler has to bind the port itself.
    return port;
}

// Tells whether something listens on the port by connecting and hanging up at once; no request is
// sent.
bool accepts_connections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = loopback(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

// Each early return leaves its reason in unavailable_, and the return after a successful start
// leaves it empty.
CupsServer::CupsServer() {
    const std::string cupsd = find_program("cupsd");
    if (cupsd.empty()) {
        unavailable_ = "cupsd is not installed (Debian package cups)";
        return;
    }
    // The queue's device is a network printer, which this backend serves.
    if (::access(kSocketBackend, X_OK) != 0) {
        unavailable_ = std::string(kSocketBackend) + " is missing (Debian package cups)";
        return;
    }
    for (const char* client : {"lp", "lpadmin"}) {
        if (find_program(client).empty()) {
            unavailable_ = std::string(client) + " is not installed (Debian package cups-client)";
            return;
        }
    }
    // The filters and backends run as the scheduler's own user, which must reach the spool.
    ::chmod(root_.path().c_str(), 0755);
    for (const char* directory : kDirectories) ::mkdir(root_.file(directory).c_str(), 0755);
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start(cupsd)) return;
    }
    unavailable_ = "the CUPS scheduler did not come up:\n" + error_log();
}

CupsServer::~CupsServer() {
    stop();
}

// Returns true with a running child in pid_, or false with pid_ at -1, so the constructor can
// simply call it again. A new attempt takes a new port and rewrites the configuration to match.
bool CupsServer::start(const std::string& cupsd) {
    port_ = free_port();
    if (port_ == 0) return false;
    root_.write("conf/cups-files.conf", files_configuration(root_.path()));
    root_.write("conf/cupsd.conf", server_configuration(port_));
    // Made before the fork: the child of a process with threads must not allocate.
    const std::string output = root_.file("log/cupsd.out");
    const std::string server_file = root_.file("conf/cupsd.conf");
    const std::string files_file = root_.file("conf/cups-files.conf");
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The scheduler must not outlive a test process that dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after the prctl call. If it died
        // earlier, this process already has another parent and must end by itself.
        if (::getppid() != parent) ::_exit(127);
        const int in = ::open("/dev/null", O_RDONLY);
        // Appending keeps the output of earlier attempts, which error_log shows when all of them
        // fail.
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execl(cupsd.c_str(), "cupsd", "-f", "-c", server_file.c_str(), "-s", files_file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The -f option keeps the scheduler from detaching, so this pid is the scheduler itself and
    // can be signalled and waited for.
    pid_ = child;
    const Clock::time_point deadline = Clock::now() + kStartLimit;
    while (Clock::now() < deadline) {
        int status = 0;
        // A scheduler that ends early, for example because its port was taken, fails the attempt
        // at once instead of using up the whole start limit. waitpid has collected it here, so
        // pid_ must be cleared before stop could signal it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (accepts_connections(port_)) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    // The child still runs but took no connection in time; it has to go before the next attempt
    // overwrites pid_.
    stop();
    return false;
}

void CupsServer::stop() {
    // Without this check, kill with a pid of -1 would signal every process the test has permission
    // to signal.
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kStopLimit;
    int status = 0;
    // waitpid gives 0 while the child still runs, so the loop ends as soon as it has been
    // collected.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // After 5 seconds of SIGTERM going unheeded the child is killed outright, and the wait can
        // then block because SIGKILL cannot be ignored.
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // Makes a second call harmless, such as the destructor's after a failed start.
    pid_ = -1;
}

std::map<std::string, std::string> CupsServer::client_environment() const {
    return {
        {"CUPS_SERVER", "127.0.0.1:" + std::to_string(port_)},
        {"HOME", root_.file("home")},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
    };
}

std::string CupsServer::queue_uri(const std::string& queue) const {
    return "ipp://127.0.0.1:" + std::to_string(port_) + "/printers/" + queue;
}

BinaryResult CupsServer::run_client(const std::string& name,
                                    const std::vector<std::string>& words) const {
    return run_program_copy(find_program(name), root_.path(), words, client_environment());
}

std::string CupsServer::error_log() const {
    // The first file holds what the scheduler wrote to its standard output and standard error, the
    // second its configured error log.
    return root_.read("log/cupsd.out") + root_.read("log/error_log");
}

}  // namespace jetlist::testing
