/*
 * Hands the callback two load failures in turn, each a path with the loader's message for it; the
 * broken file is written only between the two calls.
 */
#include "support/unloadable_module.h"

namespace jetlist::testing {

void for_each_unloadable_module(const TempDir& dir, const std::string& module_name,
                                const std::function<void(const UnloadableModule&)>& each) {
    const std::string installed = dir.path() + "/../lib/jetlist/" + module_name;
    each({installed, installed + ": cannot open shared object file: No such file or directory"});
    // Dashes lack the ELF magic bytes, so the loader finds this file but rejects its header.
    dir.write(module_name, std::string(4096, '-'));
    const std::string beside = dir.file(module_name);
    each({beside, beside + ": invalid ELF header", true});
}

}  // namespace jetlist::testing
