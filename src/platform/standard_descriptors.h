#pragma once

#include "platform/channel.h"

namespace jetlist::platform {

// The process's three standard streams.
enum class StandardStream { input, output, error };

// A channel on a standard stream; closing it only hands the bytes over.
ChannelPtr standard_channel(StandardStream stream);

// Whether a standard stream is a terminal.
bool is_terminal(StandardStream stream);

// Opens each of the standard descriptors 0, 1 and 2 that the run was started without on
// /dev/null (0 for reading, 1 and 2 for writing), so that no file the run opens later can
// become one of them and receive its messages. Called first thing; false when one of them
// could not be opened.
[[nodiscard]] bool ensure_standard_descriptors();

}  // namespace jetlist::platform
