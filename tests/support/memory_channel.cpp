/*
 * Stands in for a file, pipe or device by moving bytes to and from a MemoryFile in memory. The
 * stream owns the channel, while the test can share the MemoryFile to inspect output or switch on
 * failures.
 */
#include "support/memory_channel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace jetlist::testing {

platform::Expected<std::size_t, platform::Failure> MemoryChannel::read(char* data,
                                                                       std::size_t size) {
    MemoryFile& f = *file_;
    // With empty input, fail_at_end makes the very first read fail.
    if (f.fail_reads || (f.fail_at_end && f.read_position == f.input.size())) {
        return platform::system_failure(platform::Action::read, {}, EIO);
    }
    // Limits are taken in rotation: pieces of 1 and 3 allow 1, 3, 1, 3 bytes. Failed reads do not
    // advance the turn.
    const std::size_t piece = f.pieces.empty() ? f.piece : f.pieces[f.reads % f.pieces.size()];
    ++f.reads;
    // At the end of the input this is 0. Twelve bytes with a piece of 5 arrive as 5, 5, 2, then 0.
    const std::size_t take = std::min({size, piece, f.input.size() - f.read_position});
    std::memcpy(data, f.input.data() + f.read_position, take);
    f.read_position += take;
    return take;
}

platform::Outcome MemoryChannel::write(const char* data, std::size_t size) {
    if (file_->fail_writes) return platform::system_failure(platform::Action::write, {}, EIO);
    file_->output.append(data, size);
    return platform::Done{};
}

platform::Outcome MemoryChannel::close() {
    file_->closed = true;
    return platform::Done{};
}

platform::Outcome MemoryChannel::rewind() {
    if (!file_->ordinary_file) return Channel::rewind();
    // The output is copied, not cleared, so later writes append to it and the next rewind delivers
    // everything written.
    if (!file_->output.empty()) file_->input = file_->output;
    file_->read_position = 0;
    return platform::Done{};
}

runtime::TextStream reading_stream(const std::string& bytes, std::size_t piece,
                                   std::shared_ptr<MemoryFile>* file) {
    auto memory = std::make_shared<MemoryFile>();
    memory->input = bytes;
    memory->piece = piece;
    if (file != nullptr) *file = memory;
    return runtime::TextStream(std::make_unique<MemoryChannel>(memory), platform::OpenMode::read);
}

// Any MemoryFile the caller's pointer held before is replaced by a new, empty one.
runtime::TextStream writing_stream(std::shared_ptr<MemoryFile>& file) {
    file = std::make_shared<MemoryFile>();
    return runtime::TextStream(std::make_unique<MemoryChannel>(file), platform::OpenMode::write);
}

}  // namespace jetlist::testing
