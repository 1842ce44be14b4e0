#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist::testing {

// A CUPS scheduler of the test's own: its configuration, spool, cache and logs in a
// temporary directory, listening on a free port of 127.0.0.1, run in the foreground as a
// child of the test and always stopped at the end of its scope.
class CupsServer {
  public:
    // Which filters the scheduler knows: the system's, or also the built jetlist filter with
    // its conversion file (the system's CUPS directories linked, nothing installed).
    enum class Filters { system, with_jetlist };

    explicit CupsServer(Filters filters = Filters::system);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Why no server runs here (CUPS not installed, the server did not come up); empty when
    // it runs.
    const std::string& unavailable() const { return unavailable_; }

    // What a client of this server needs: CUPS_SERVER naming it and a HOME of its own, so
    // that no user setting of the machine takes part.
    std::map<std::string, std::string> client_environment() const;

    // The address of a queue of this server, for a client that takes one (ipptool).
    std::string queue_uri(const std::string& queue) const;

    // Runs a CUPS client program (such as lpadmin) against this server.
    BinaryResult run_client(const std::string& name, const std::vector<std::string>& words) const;

    // The scheduler's own account of what happened, for a failure message.
    std::string error_log() const;

    // The state a job of a queue ends in ("completed", "aborted", "stopped", ...) once it is
    // neither pending nor processing, by ipptool (Debian package cups-ipp-utils); empty when
    // it is still under way after the limit or its state cannot be read.
    std::string wait_for_job(const std::string& queue, int job_id) const;

    // A file below the server's root.
    std::string file(const std::string& name) const { return root_.file(name); }

  private:
    bool start(const std::string& cupsd);
    void stop();
    // Links the system's CUPS directories with the built filter in; false (and why, in
    // unavailable_) when they could not be linked.
    bool link_jetlist_filter();

    TempDir root_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string unavailable_;
    Filters filters_;
};

}  // namespace jetlist::testing
