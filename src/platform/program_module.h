#pragma once

#include <string>
#include <string_view>

#include "platform/expected.h"
#include "platform/failure.h"
#include "platform/loaded_module.h"

namespace jetlist::platform {

// One of the program's own modules that loaded, and the file it came from.
struct ProgramModule {
    LoadedModule module;
    std::string path;
};

// Loads the program's module of that file name: beside the program first (a build tree), then
// in lib/jetlist under the program's prefix (installed). When neither loads, the failure is
// that of a module that is there but could not be loaded (a library it needs is missing),
// else the loader's word on the installed place.
Expected<ProgramModule, Failure> open_program_module(std::string_view name);

}  // namespace jetlist::platform
