#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "console/console.h"
#include "job/run_io.h"
#include "support/memory_channel.h"

namespace jetlist::testing {

// A console that keeps what it shows and counts the keys it hands out; every wait ends at
// once, as if a key had been pressed.
class RecordingConsole : public console::Console {
  public:
    void write(std::string_view text) override { shown += text; }
    int read_key() override {
        ++keys_read;
        return console::kNoTerminalKey;
    }
    bool key_waiting() override { return true; }
    void wait_for_key() override {}

    std::string shown;
    int keys_read = 0;
};

// The end-to-end runs' fixed clock: kFixedStamp in UTC.
inline constexpr int64_t kFixedTime = 883991223;

// The file that stands for a memory run's standard input.
inline constexpr std::string_view kStandardInputFile = "(standard input)";

// A run's input and output in memory: files by name, standard output and standard error
// (both handed over at once), a recording console and the fixed clock. A printer name is a
// destination file: emptied on the run's first open, appended to on every later one, and
// never read.
class MemoryRunIo : public RunIo {
  public:
    MemoryRunIo();

    runtime::TextStream& standard_output() override { return standard_output_; }
    runtime::TextStream& standard_error() override { return standard_error_; }
    console::Console& console() override { return console_; }
    // kStandardOutputName writes where standard output does.
    OpenedStream open(const std::string& name, platform::OpenMode mode) override;
    void set_spooler_job(const platform::SpoolerJob& job) override { spooler_job_ = job; }
    // A printer name stands for a printer here, which takes one job after another.
    bool leads_to_file(const std::string& name) const override {
        return !platform::is_printer_name(name);
    }
    // Every file that exists has an identity of its own.
    std::optional<platform::FileIdentity> file_identity(const std::string& name) override;
    [[nodiscard]] HeldLock hold_lock(const std::string& name,
                                     const std::function<void()>& on_busy) override;
    bool on_terminal(StandardStream /*stream*/) override { return false; }
    // The file named kStandardInputFile.
    runtime::TextStream open_standard_input() override;
    // A file of no name, kept in memory; a rewind reads back what it was written. Refusing
    // kScratchFileName makes every one fail.
    OpenedStream open_scratch_file() override;
    // Standard input brings data when the file kStandardInputFile is there.
    bool standard_input_is_data() override {
        return files_.contains(std::string(kStandardInputFile));
    }
    // No terminal here.
    bool leads_to_terminal(const std::string& /*name*/) override { return false; }
    // A printer name stands for a file of its own name here.
    std::optional<std::string> printer_target(const std::string& name) override {
        if (!platform::is_printer_name(name)) return std::nullopt;
        return name;
    }
    // The variables set_environment set; no other.
    std::optional<std::string> environment_value(const std::string& name) override;
    void set_environment(const std::string& name, const std::string& value) {
        environment_[name] = value;
    }
    void end_open_line() override {}
    platform::Expected<int64_t, platform::Failure> run_time() override { return kFixedTime; }

    // The names the run has held locks on.
    const std::set<std::string>& locks() const { return locks_; }
    // How the spooler was last told to take the jobs.
    const platform::SpoolerJob& spooler_job() const { return spooler_job_; }

    // The file of that name, made empty when there is none; its output is its content, and
    // its failure switches hold for every later open.
    MemoryFile& file(const std::string& name);
    void write_file(const std::string& name, const std::string& content);
    bool exists(const std::string& name) const override {
        return files_.contains(name) || directories_.contains(name);
    }
    bool is_directory(const std::string& name) const override {
        return directories_.contains(name);
    }
    // A directory of that name: it exists, and opens as no file.
    void make_directory(const std::string& name) { directories_.insert(name); }
    // Every later open of the name fails.
    void refuse(const std::string& name) { refused_.insert(name); }

    const std::string& output() const { return output_->output; }
    const std::string& error() const { return error_->output; }
    const RecordingConsole& recorded_console() const { return console_; }

  private:
    std::shared_ptr<MemoryFile>& entry(const std::string& name);
    // The stream on a stored file; nothing when it is refused or missing.
    std::optional<runtime::TextStream> open_stored(const std::string& name,
                                                   platform::OpenMode mode);

    std::shared_ptr<MemoryFile> output_;
    std::shared_ptr<MemoryFile> error_;
    runtime::TextStream standard_output_;
    runtime::TextStream standard_error_;
    RecordingConsole console_;
    std::map<std::string, std::shared_ptr<MemoryFile>> files_;
    std::set<std::string> refused_;
    std::set<std::string> directories_;
    std::set<std::string> printers_opened_;
    std::set<std::string> locks_;
    platform::SpoolerJob spooler_job_;
    std::map<std::string, std::string> environment_;
};

}  // namespace jetlist::testing
