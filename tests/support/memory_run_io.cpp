/*
 * Keeps a run's files, standard streams, locks and environment in maps, sets and shared memory
 * files, so that a test can prepare them beforehand and look at them afterwards. Opening a name
 * goes through open, which sorts out standard output and missing files, and then open_stored,
 * which applies refusals and the rules for printer names. Writers share the stored file, while a
 * reader gets a copy of its own.
 */
#include "support/memory_run_io.h"

#include <cerrno>
#include <functional>
#include <utility>

#include "platform/destination.h"

namespace jetlist::testing {

MemoryRunIo::MemoryRunIo()
    : standard_output_(writing_stream(output_)), standard_error_(writing_stream(error_)) {
    // Unbuffered, so output() and error() show text as soon as it is written, without a flush or
    // close.
    standard_output_.set_buffering(runtime::Buffering::none);
    standard_error_.set_buffering(runtime::Buffering::none);
}

std::shared_ptr<MemoryFile>& MemoryRunIo::entry(const std::string& name) {
    // The index operator adds a null pointer for a new name; it is replaced at once, so no null
    // stays in files_. From then on exists() is true for the name.
    std::shared_ptr<MemoryFile>& stored = files_[name];
    if (stored == nullptr) stored = std::make_shared<MemoryFile>();
    return stored;
}

MemoryFile& MemoryRunIo::file(const std::string& name) {
    return *entry(name);
}

void MemoryRunIo::write_file(const std::string& name, const std::string& content) {
    // Content is kept in output, the side that writers fill and open_stored copies for readers, so
    // a test's file and one written by the run read back alike.
    file(name).output = content;
}

runtime::TextStream MemoryRunIo::open_standard_input() {
    std::optional<runtime::TextStream> stream =
        open_stored(std::string(kStandardInputFile), platform::OpenMode::read);
    return stream ? std::move(*stream) : runtime::TextStream();
}

OpenedStream MemoryRunIo::open_scratch_file() {
    if (refused_.contains(std::string(kScratchFileName))) {
        return platform::failure(platform::Action::open, "/tmp", "No space left on device");
    }
    // The file is not entered in files_, so exists() never sees it and two scratch files share
    // nothing.
    return runtime::TextStream(std::make_unique<MemoryChannel>(std::make_shared<MemoryFile>()),
                               platform::OpenMode::write, std::string(kScratchFileName));
}

std::optional<std::string> MemoryRunIo::environment_value(const std::string& name) {
    const auto found = environment_.find(name);
    // A variable set to an empty value counts as not set.
    if (found == environment_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::optional<runtime::TextStream> MemoryRunIo::open_stored(const std::string& name,
                                                            platform::OpenMode mode) {
    const bool printer = platform::is_printer_name(name);
    if (refused_.contains(name) || (mode == platform::OpenMode::read && printer)) {
        return std::nullopt;
    }
    if (mode == platform::OpenMode::read) {
        if (!files_.contains(name)) return std::nullopt;
        // A reader of its own over the content, with the file's failure switches.
        auto reader = std::make_shared<MemoryFile>(file(name));
        // The copy has its own position, so several readers do not disturb each other, and writes
        // made after the open do not reach it.
        reader->input = reader->output;
        reader->read_position = 0;
        return runtime::TextStream(std::make_unique<MemoryChannel>(reader), mode);
    }
    std::shared_ptr<MemoryFile>& stored = entry(name);
    // The insert succeeds just once for a name: a printer's first opening for writing empties its
    // file, the second finds the name in the set and adds to what is there. Other files are
    // emptied at each opening for writing.
    const bool emptied =
        mode == platform::OpenMode::write && (!printer || printers_opened_.insert(name).second);
    if (emptied) stored->output.clear();
    return runtime::TextStream(std::make_unique<MemoryChannel>(stored), mode);
}

OpenedStream MemoryRunIo::open(const std::string& name, platform::OpenMode mode) {
    // Answered before files_ is consulted, so no stored file arises under this name and the text
    // joins that of standard_output().
    if (name == platform::kStandardOutputName && mode != platform::OpenMode::read) {
        return runtime::TextStream(std::make_unique<MemoryChannel>(output_), mode);
    }
    // Only a name that is truly absent reports ENOENT; reading a refused name, a printer or a
    // directory gives the "refused" failure below.
    if (mode == platform::OpenMode::read && !exists(name) && !refused_.contains(name) &&
        !platform::is_printer_name(name)) {
        return platform::system_failure(platform::Action::open, name, ENOENT);
    }
    std::optional<runtime::TextStream> stream = open_stored(name, mode);
    if (!stream) return platform::failure(platform::Action::open, name, "refused");
    return std::move(*stream);
}

std::optional<platform::FileIdentity> MemoryRunIo::file_identity(const std::string& name) {
    if (!files_.contains(name)) return std::nullopt;
    return platform::FileIdentity{0, static_cast<ino_t>(std::hash<std::string>{}(name))};
}

// The lock is granted at once, even for a name already held, so on_busy is not called. Names stay
// in the set after the lock is let go.
HeldLock MemoryRunIo::hold_lock(const std::string& name, const std::function<void()>& /*on_busy*/) {
    locks_.insert(name);
    return platform::Done{};
}

}  // namespace jetlist::testing
