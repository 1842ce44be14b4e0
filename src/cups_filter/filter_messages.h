#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/channel.h"

namespace jetlist::cups_filter {

// A channel that keeps what is written to it, so that the run's messages can be told to the
// scheduler in its own form once the run's outcome is known.
class CollectedText final : public platform::Channel {
  public:
    explicit CollectedText(std::shared_ptr<std::string> text) : text_(std::move(text)) {}
    platform::Expected<std::size_t, platform::Failure> read(char* data, std::size_t size) override;
    platform::Outcome write(const char* data, std::size_t size) override;
    bool is_device() const override { return false; }
    platform::Outcome close() override { return platform::Done{}; }

  private:
    std::shared_ptr<std::string> text_;
};

// How the scheduler takes a line of the job's log: a failure, or what happened.
enum class MessageLevel { error, info };

// One message of the scheduler's form: "ERROR: text" or "INFO: text" on a line of its own.
std::string scheduler_line(MessageLevel level, std::string_view text);

// The run's messages as the scheduler's lines: each of the run's lines with its bells, blanks
// and carriage returns left out; empty lines are dropped.
std::string scheduler_lines(MessageLevel level, std::string_view messages);

}  // namespace jetlist::cups_filter
