/*
 * Fills the name into the fixed message and sends it in one write.
 */
#include "runtime/read_error.h"

#include "runtime/format.h"

namespace jetlist::runtime {

void report_read_error(TextStream& standard_error, std::string_view name) {
    standard_error.write(format(kReadErrorMessage, {name}));
}

}  // namespace jetlist::runtime
