#pragma once

#include <functional>
#include <optional>
#include <string>

#include "job/run_io.h"

namespace jetlist {

// A run's input and output, passed through to another's, except that once the job takes
// standard output (/O-) what the run writes to standard output goes to standard error, so
// that standard output holds the job's bytes and nothing else.
class DivertingRunIo final : public RunIo {
  public:
    explicit DivertingRunIo(RunIo& io) : io_(io) {}

    // From now on, standard output is standard error.
    void divert_standard_output() { diverted_ = true; }

    runtime::TextStream& standard_output() override;
    runtime::TextStream& standard_error() override { return io_.standard_error(); }
    console::Console& console() override { return io_.console(); }
    OpenedStream open(const std::string& name, platform::OpenMode mode) override {
        return io_.open(name, mode);
    }
    void set_spooler_job(const platform::SpoolerJob& job) override { io_.set_spooler_job(job); }
    bool exists(const std::string& path) const override { return io_.exists(path); }
    bool is_directory(const std::string& path) const override { return io_.is_directory(path); }
    bool leads_to_file(const std::string& name) const override { return io_.leads_to_file(name); }
    std::optional<platform::FileIdentity> file_identity(const std::string& name) override {
        return io_.file_identity(name);
    }
    [[nodiscard]] HeldLock hold_lock(const std::string& name,
                                     const std::function<void()>& on_busy) override {
        return io_.hold_lock(name, on_busy);
    }
    bool on_terminal(StandardStream stream) override;
    runtime::TextStream open_standard_input() override { return io_.open_standard_input(); }
    OpenedStream open_scratch_file() override { return io_.open_scratch_file(); }
    std::string standard_input_name() const override { return io_.standard_input_name(); }
    bool standard_input_is_data() override { return io_.standard_input_is_data(); }
    bool leads_to_terminal(const std::string& name) override { return io_.leads_to_terminal(name); }
    std::optional<std::string> printer_target(const std::string& name) override {
        return io_.printer_target(name);
    }
    std::optional<std::string> environment_value(const std::string& name) override {
        return io_.environment_value(name);
    }
    void end_open_line() override { io_.end_open_line(); }
    platform::Expected<int64_t, platform::Failure> run_time() override { return io_.run_time(); }

  private:
    RunIo& io_;
    bool diverted_ = false;
};

}  // namespace jetlist
