/*
 * Moves text piece by piece until reading stops, then tells failure from end of data.
 */
#include "runtime/stream_copy.h"

#include <string>

namespace jetlist::runtime {

bool copy_stream(TextStream& from, TextStream& to) {
    std::string piece;
    while (from.read_line(piece, kCopyPieceLimit)) to.write(piece);
    return !from.failed();
}

}  // namespace jetlist::runtime
