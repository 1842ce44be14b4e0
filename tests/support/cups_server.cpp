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
#include <filesystem>
#include <sstream>
#include <thread>

namespace jetlist::testing {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kStartLimit{10000};
constexpr milliseconds kStopLimit{5000};
constexpr milliseconds kPollInterval{50};
constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";
constexpr int kStartAttempts = 3;  // a free port can be taken by another test in between
constexpr milliseconds kJobLimit{60000};
constexpr const char* kSystemServerBin = "/usr/lib/cups";
constexpr const char* kSystemDataDir = "/usr/share/cups";

// Asks the scheduler for a job's state.
constexpr const char* kJobStateRequest =
    "{\n"
    "  NAME \"job state\"\n"
    "  OPERATION get-job-attributes\n"
    "  GROUP operation\n"
    "  ATTR charset attributes-charset utf-8\n"
    "  ATTR language attributes-natural-language en\n"
    "  ATTR uri printer-uri $uri\n"
    "  ATTR integer job-id $job_id\n"
    "  ATTR keyword requested-attributes job-state\n"
    "  STATUS successful-ok\n"
    "}\n";

// The directories below the server's root, each made before the scheduler starts.
constexpr const char* kDirectories[] = {"conf",  "spool", "spool/tmp", "cache",
                                        "state", "log",   "home"};

// Every path the scheduler uses lies below the root; nothing of the machine's own CUPS
// set-up takes part.
std::string files_configuration(const std::string& root, CupsServer::Filters filters) {
    const std::string own_filters = filters == CupsServer::Filters::with_jetlist
                                        ? "ServerBin " + root + "/serverbin\n" + "DataDir " + root +
                                              "/data\n" +
                                              // The filter's page headers show a fixed time.
                                              "SetEnv SOURCE_DATE_EPOCH 0\n"
                                        : "";
    return "ServerRoot " + root + "/conf\n" + "RequestRoot " + root + "/spool\n" + "TempDir " +
           root + "/spool/tmp\n" + "CacheDir " + root + "/cache\n" + "StateDir " + root +
           "/state\n" + "ErrorLog " + root + "/log/error_log\n" + "AccessLog " + root +
           "/log/access_log\n" + "PageLog " + root + "/log/page_log\n" + "SystemGroup root\n" +
           "FileDevice Yes\n" + own_filters;
}

namespace fs = std::filesystem;

// The filter program and the modules it loads, found beside it.
constexpr const char* kFilterFiles[] = {"jetlist-cups-filter", "jetlist-pdf.so",
                                        "jetlist-syntax.so"};

// A directory of links to every entry of a system directory but the one named, which is
// made a directory of its own of links to that one's entries, with one entry more.
void link_directory(const fs::path& system, const fs::path& made, const std::string& amended,
                    const std::string& added_name, const fs::path& added) {
    fs::create_directories(made / amended);
    for (const fs::directory_entry& entry : fs::directory_iterator(system)) {
        if (entry.path().filename() == amended) continue;
        fs::create_symlink(entry.path(), made / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(system / amended)) {
        fs::create_symlink(entry.path(), made / amended / entry.path().filename());
    }
    fs::create_symlink(added, made / amended / added_name);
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

CupsServer::CupsServer(Filters filters) : filters_(filters) {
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
    if (!link_jetlist_filter()) return;
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start(cupsd)) return;
    }
    unavailable_ = "the CUPS scheduler did not come up:\n" + error_log();
}

CupsServer::~CupsServer() {
    stop();
}

bool CupsServer::start(const std::string& cupsd) {
    port_ = free_port();
    if (port_ == 0) return false;
    root_.write("conf/cups-files.conf", files_configuration(root_.path(), filters_));
    root_.write("conf/cupsd.conf", server_configuration(port_));
    // Made before the fork: the child of a process with threads must not allocate.
    const std::string output = root_.file("log/cupsd.out");
    const std::string server_file = root_.file("conf/cupsd.conf");
    const std::string files_file = root_.file("conf/cups-files.conf");
    const std::string directory = root_.path();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The scheduler must not outlive a test process that dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Its filters start where it stands, as the scheduler's user: in the root, as a
        // system's scheduler stands in /, not in a test's directory that user may not read.
        if (in < 0 || out < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execl(cupsd.c_str(), "cupsd", "-f", "-c", server_file.c_str(), "-s", files_file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pid_ = child;
    const Clock::time_point deadline = Clock::now() + kStartLimit;
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (accepts_connections(port_)) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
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

bool CupsServer::link_jetlist_filter() {
    if (filters_ == Filters::system) return true;
    const fs::path root = root_.path();
    try {
        // The filter runs as the scheduler's user, who may not reach the build tree (a
        // checkout in a private directory): a copy of it and of the modules it loads from
        // beside itself goes below the root.
        const fs::path program(JETLIST_CUPS_FILTER_BINARY);
        const fs::path copies = root / "jetlist";
        fs::create_directories(copies);
        for (const char* name : kFilterFiles) {
            fs::copy_file(program.parent_path() / name, copies / name);
        }
        link_directory(kSystemServerBin, root / "serverbin", "filter", "jetlist",
                       copies / program.filename());
        link_directory(kSystemDataDir, root / "data", "mime", "jetlist.convs",
                       fs::path(JETLIST_SOURCE_DIR) / "cups" / "jetlist.convs");
    } catch (const fs::filesystem_error& error) {
        unavailable_ = std::string("CUPS's directories could not be linked: ") + error.what();
        return false;
    }
    return true;
}

std::string CupsServer::wait_for_job(const std::string& queue, int job_id) const {
    root_.write("job-state.test", kJobStateRequest);
    const Clock::time_point deadline = Clock::now() + kJobLimit;
    while (Clock::now() < deadline) {
        const BinaryResult result =
            run_client("ipptool", {"-tv", "-d", "job_id=" + std::to_string(job_id),
                                   queue_uri(queue), root_.file("job-state.test")});
        std::istringstream lines(result.standard_output);
        std::string line;
        std::string state;
        while (std::getline(lines, line)) {
            const std::size_t at = line.find("job-state (enum) = ");
            if (at != std::string::npos) state = line.substr(at + 19);
        }
        if (state.empty() && result.status != 0) return "";
        if (!state.empty() && state != "pending" && state != "processing") return state;
        std::this_thread::sleep_for(kPollInterval);
    }
    return "";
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
