#include "runtime/read_error.h"

#include "runtime/format.h"

namespace jetlist::runtime {

void report_read_error(TextStream& standard_error, std::string_view name) {
    write_text(standard_error, format(kReadErrorMessage, {name}));
}

}  // namespace jetlist::runtime
