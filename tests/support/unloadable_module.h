#pragma once

#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace jetlist::testing {

// One of the program's modules as a copy of the program in a directory fails to load it: the
// module file named in the message and the loader's reason.
struct UnloadableModule {
    std::string path;
    std::string reason;
    bool broken = false;  // a file that is no module lies beside the program
};

// Calls each with the module missing (the loader's word on the installed place), then again
// once a broken file of that name lies beside the program in dir.
void for_each_unloadable_module(const TempDir& dir, const std::string& module_name,
                                const std::function<void(const UnloadableModule&)>& each);

}  // namespace jetlist::testing
