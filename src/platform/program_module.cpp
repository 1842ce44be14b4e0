/*
 * Loads a module by trying two paths built from the running program's own directory, and returns
 * the first that loads together with its path, or one failure chosen from both tries.
 */
#include "platform/program_module.h"

#include <optional>
#include <utility>

#include "platform/path.h"
#include "platform/program_path.h"

namespace jetlist::platform {

namespace {

// The installed modules' directory from the program's: bin/jetlist and lib/jetlist/ under the
// same prefix.
constexpr std::string_view kInstalledModuleDirectory = "../lib/jetlist/";

}  // namespace

Expected<ProgramModule, Failure> open_program_module(std::string_view name) {
    const std::string program = program_path({});
    const std::string directory(split_path(program).directory);
    std::optional<Failure> failure;
    for (const std::string& path :
         {directory + std::string(name),
          directory + std::string(kInstalledModuleDirectory) + std::string(name)}) {
        Expected<LoadedModule, Failure> module = LoadedModule::open(path);
        if (module) return ProgramModule{std::move(*module), path};
        // A failure marked missing gives way to the next one; any other is kept, so a broken
        // module beside the program is still reported when the installed one is absent.
        if (!failure || failure->missing) failure = module.error();
    }
    return unexpected(std::move(*failure));
}

}  // namespace jetlist::platform
