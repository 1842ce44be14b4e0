#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/channel.h"
#include "platform/failure.h"

namespace jetlist::platform {

// The process's three standard streams.
enum class StandardStream { input, output, error };

// A channel on a standard stream; closing it only hands the bytes over.
ChannelPtr standard_channel(StandardStream stream);

// Whether a standard stream is a terminal.
bool is_terminal(StandardStream stream);

// Whether a standard stream is a pipe, a socket or an ordinary file: data given to the run,
// where a terminal or a device such as /dev/null is not.
bool is_data_stream(StandardStream stream);

// The standard streams the run was started without, now open on /dev/null.
struct ClosedStreams {
    std::optional<Failure> failure;  // one of them could not be opened on /dev/null
    std::vector<StandardStream> streams;

    [[nodiscard]] bool contains(StandardStream stream) const {
        return std::find(streams.begin(), streams.end(), stream) != streams.end();
    }
};

// Opens each of the standard descriptors 0, 1 and 2 that the run was started without on
// /dev/null (0 for reading, 1 and 2 for writing), so that no file the run opens later can
// become one of them and receive its messages; which they were, so that a job meant for one
// of them is not lost there. Called first thing.
[[nodiscard]] ClosedStreams ensure_standard_descriptors();

}  // namespace jetlist::platform
