#pragma once

#include <memory>
#include <string>

#include "console/console.h"
#include "job/run_io.h"

namespace jetlist::cups_filter {

// A job's input and output under the scheduler: the job's document is the run's standard
// input, named by the job's title; what the run would tell its user is kept, to be told to the
// scheduler in its own form; files, the clock and the job's destination are the system's.
class FilterRunIo final : public RunIo {
  public:
    FilterRunIo(SystemRunIo& system, runtime::TextStream document, std::string title);
    FilterRunIo(const FilterRunIo&) = delete;
    FilterRunIo& operator=(const FilterRunIo&) = delete;
    ~FilterRunIo() override = default;

    runtime::TextStream& standard_output() override { return messages_; }
    runtime::TextStream& standard_error() override { return messages_; }
    console::Console& console() override { return console_; }
    OpenedStream open(const std::string& name, platform::OpenMode mode) override {
        return system_.open(name, mode);
    }
    void set_spooler_job(const platform::SpoolerJob& job) override { system_.set_spooler_job(job); }
    bool exists(const std::string& path) const override { return system_.exists(path); }
    bool is_directory(const std::string& path) const override { return system_.is_directory(path); }
    bool leads_to_file(const std::string& name) const override {
        return system_.leads_to_file(name);
    }
    std::optional<platform::FileIdentity> file_identity(const std::string& name) override {
        return system_.file_identity(name);
    }
    [[nodiscard]] HeldLock hold_lock(const std::string& name,
                                     const std::function<void()>& on_busy) override {
        return system_.hold_lock(name, on_busy);
    }
    bool on_terminal(StandardStream /*stream*/) override { return false; }
    runtime::TextStream open_standard_input() override { return std::move(document_); }
    OpenedStream open_scratch_file() override { return system_.open_scratch_file(); }
    std::string standard_input_name() const override { return title_; }
    bool standard_input_is_data() override { return true; }
    bool leads_to_terminal(const std::string& name) override {
        return system_.leads_to_terminal(name);
    }
    std::optional<std::string> printer_target(const std::string& name) override {
        return system_.printer_target(name);
    }
    std::optional<std::string> environment_value(const std::string& name) override {
        return system_.environment_value(name);
    }
    // Its messages are the scheduler's lines, never a terminal's.
    void end_open_line() override {}
    platform::Expected<int64_t, platform::Failure> run_time() override {
        return system_.run_time();
    }

    // What the run wrote to its standard output, standard error and console.
    std::string messages();

  private:
    SystemRunIo& system_;
    runtime::TextStream document_;
    std::string title_;
    std::shared_ptr<std::string> collected_;
    runtime::TextStream messages_;
    console::StreamConsole console_;
};

}  // namespace jetlist::cups_filter
