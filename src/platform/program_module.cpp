#include "platform/program_module.h"

#include <utility>

#include "platform/path.h"
#include "platform/program_path.h"

namespace jetlist::platform {

namespace {

// The installed modules' directory from the program's: bin/jetlist and lib/jetlist/ under the
// same prefix.
constexpr std::string_view kInstalledModuleDirectory = "../lib/jetlist/";

}  // namespace

Expected<ProgramModule, ProgramModuleFailure> open_program_module(std::string_view name) {
    const std::string program = program_path({});
    const std::string directory(split_path(program).directory);
    ProgramModuleFailure failure;
    bool failure_missing = true;
    for (const std::string& path :
         {directory + std::string(name),
          directory + std::string(kInstalledModuleDirectory) + std::string(name)}) {
        Expected<LoadedModule, ModuleFailure> module = LoadedModule::open(path);
        if (module) return ProgramModule{std::move(*module), path};
        if (failure_missing) {
            failure = {path, module.error().reason};
            failure_missing = module.error().missing;
        }
    }
    return unexpected(std::move(failure));
}

}  // namespace jetlist::platform
