#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "runtime/text_stream.h"

namespace jetlist::testing {

// The bytes behind an in-memory channel; the test keeps it after the stream has closed.
struct MemoryFile {
    std::string input;  // what reads deliver
    std::size_t read_position = 0;
    std::size_t piece = 1 << 20;      // the most one read delivers
    std::vector<std::size_t> pieces;  // when not empty: the most each read delivers, in turn
    std::size_t reads = 0;            // reads asked so far
    std::string output;               // what writes handed over
    bool device = false;
    bool ordinary_file = true;  // false: reads stand for a pipe's, which may bring data slowly
    bool fail_reads = false;    // every read fails
    bool fail_at_end = false;   // the read after the last byte fails instead of ending
    bool fail_writes = false;   // every write fails
    bool closed = false;
};

class MemoryChannel : public platform::Channel {
  public:
    explicit MemoryChannel(std::shared_ptr<MemoryFile> file) : file_(std::move(file)) {}
    platform::Expected<std::size_t, platform::Failure> read(char* data, std::size_t size) override;
    platform::Outcome write(const char* data, std::size_t size) override;
    bool is_device() const override { return file_->device; }
    bool is_ordinary_file() const override { return file_->ordinary_file; }
    platform::Outcome close() override;
    // An ordinary file reads again from its start; one that was written reads what it took.
    platform::Outcome rewind() override;

  private:
    std::shared_ptr<MemoryFile> file_;
};

// A read stream over the bytes, delivered at most piece bytes a read.
runtime::TextStream reading_stream(const std::string& bytes, std::size_t piece = 1 << 20,
                                   std::shared_ptr<MemoryFile>* file = nullptr);

// A write stream whose hand-overs collect in the returned file's output.
runtime::TextStream writing_stream(std::shared_ptr<MemoryFile>& file);

}  // namespace jetlist::testing
