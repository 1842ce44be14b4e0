/*
 * Both methods test the same flag, so the terminal question is answered for the stream that
 * standard output's text really reaches.
 */
#include "job/diverting_run_io.h"

namespace jetlist {

runtime::TextStream& DivertingRunIo::standard_output() {
    return diverted_ ? io_.standard_error() : io_.standard_output();
}

bool DivertingRunIo::on_terminal(StandardStream stream) {
    if (diverted_ && stream == StandardStream::output) {
        return io_.on_terminal(StandardStream::error);
    }
    return io_.on_terminal(stream);
}

}  // namespace jetlist
