/*
 * Keeps a dlopen handle in an object that owns it: open obtains it, symbol looks names up through
 * it, and the destructor closes it unless a move has taken it away.
 */
#include "platform/loaded_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>

namespace jetlist::platform {

Expected<LoadedModule, Failure> LoadedModule::open(const std::string& path) {
    // Its symbols stay its own: a second copy of a function in the program is not replaced.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        return unexpected(Failure{Action::load, path, message != nullptr ? message : std::string(),
                                  ::access(path.c_str(), F_OK) != 0});
    }
    return LoadedModule(handle);
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
    // The handles trade places, so the module held here until now is unloaded only when other is
    // destroyed.
    std::swap(handle_, other.handle_);
    return *this;
}

LoadedModule::~LoadedModule() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedModule::symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace jetlist::platform
