#include "console/console.h"

namespace jetlist::console {

std::unique_ptr<Console> open_console(runtime::TextStream& standard_error) {
    return std::make_unique<StreamConsole>(standard_error);
}

}  // namespace jetlist::console
