#pragma once

#include <string>

#include "platform/failure.h"

namespace jetlist::platform {

// A shared object the program loads when it first needs it, so that a run that does not
// need it never loads it, nor the libraries it brings.
class LoadedModule {
  public:
    // The module, or the loader's reason (missing when no file is there at all).
    static Expected<LoadedModule, Failure> open(const std::string& path);

    LoadedModule(LoadedModule&& other) noexcept;
    LoadedModule& operator=(LoadedModule&& other) noexcept;
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    // Unloads it: nothing that came from it may be used after.
    ~LoadedModule();

    // The address of a symbol the module exports; null when it has none such.
    [[nodiscard]] void* symbol(const char* name) const;

  private:
    explicit LoadedModule(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace jetlist::platform
