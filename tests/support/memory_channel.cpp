#include "support/memory_channel.h"

#include <algorithm>
#include <cstring>

namespace jetlist::testing {

namespace {

class MemoryChannel : public platform::Channel {
  public:
    MemoryChannel(std::string input, std::size_t chunk, bool fail_at_end,
                  std::shared_ptr<std::string> sink)
        : input_(std::move(input)),
          chunk_(chunk),
          fail_at_end_(fail_at_end),
          sink_(std::move(sink)) {}

    long read(char* data, std::size_t size) override {
        const std::size_t take = std::min({size, chunk_, input_.size() - position_});
        if (take == 0 && fail_at_end_) return -1;
        std::memcpy(data, input_.data() + position_, take);
        position_ += take;
        return static_cast<long>(take);
    }
    bool write(const char* data, std::size_t size) override {
        sink_->append(data, size);
        return true;
    }
    bool is_device() const override { return false; }
    bool close() override { return true; }

  private:
    std::string input_;
    std::size_t position_ = 0;
    std::size_t chunk_;
    bool fail_at_end_;
    std::shared_ptr<std::string> sink_;
};

}  // namespace

runtime::TextStream memory_reader(std::string bytes, std::size_t chunk, bool fail_at_end) {
    return runtime::stream_on(std::make_unique<MemoryChannel>(std::move(bytes), chunk, fail_at_end,
                                                              std::make_shared<std::string>()),
                              platform::OpenMode::read);
}

runtime::TextStream memory_writer(std::shared_ptr<std::string> sink) {
    return runtime::stream_on(std::make_unique<MemoryChannel>("", 0, false, std::move(sink)),
                              platform::OpenMode::write);
}

}  // namespace jetlist::testing
