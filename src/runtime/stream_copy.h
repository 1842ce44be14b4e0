#pragma once

#include <cstddef>

#include "runtime/text_stream.h"

namespace jetlist::runtime {

// Pieces as large as the stream buffer keep the reads few; a line of any length passes whole.
inline constexpr std::size_t kCopyPieceLimit = kStreamBufferSize;

// Copies the rest of a stream to another; false when reading failed.
[[nodiscard]] bool copy_stream(TextStream& from, TextStream& to);

}  // namespace jetlist::runtime
