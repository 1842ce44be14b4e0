#include "platform/loaded_module.h"

#include <dlfcn.h>

#include <utility>

namespace jetlist::platform {

std::optional<LoadedModule> LoadedModule::open(const std::string& path) {
    // Its symbols stay its own: a second copy of a function in the program is not replaced.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    return LoadedModule(handle);
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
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
