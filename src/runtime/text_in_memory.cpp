/*
 * Serves a string through a TextStream, whose reads copy it out piece by piece from a position
 * that a rewind sets back to the start.
 */
#include "runtime/text_in_memory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace jetlist::runtime {

namespace {

constexpr std::string_view kReadOnlyReason = "a text in memory takes no writes";

class MemoryText final : public platform::Channel {
  public:
    explicit MemoryText(std::string text) : text_(std::move(text)) {}

    platform::Expected<std::size_t, platform::Failure> read(char* data, std::size_t size) override {
        // The position never passes the end, so the subtraction cannot wrap: with 5 bytes left and
        // room for 8 it takes 5, and the next read returns 0, which ends the stream's data.
        const std::size_t taken = std::min(size, text_.size() - position_);
        std::memcpy(data, text_.data() + position_, taken);
        position_ += taken;
        return taken;
    }
    platform::Outcome write(const char* /*data*/, std::size_t /*size*/) override {
        return platform::failure(platform::Action::write, {}, std::string(kReadOnlyReason));
    }
    bool is_device() const override { return false; }
    // Lets TextStream::peek() read on until it has the size asked for, not stop after one read.
    bool is_ordinary_file() const override { return true; }
    platform::Outcome close() override { return platform::Done{}; }
    platform::Outcome rewind() override {
        position_ = 0;
        return platform::Done{};
    }

  private:
    std::string text_;
    std::size_t position_ = 0;
};

}  // namespace

TextStream text_in_memory(std::string text) {
    return {std::make_unique<MemoryText>(std::move(text)), platform::OpenMode::read};
}

}  // namespace jetlist::runtime
