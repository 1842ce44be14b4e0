/*
 * Guards that change process-wide state and put it back when they go out of scope.
 */
#include "support/scoped_state.h"

#include <cstdlib>

namespace jetlist::testing {

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::string& directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

EnvironmentGuard::EnvironmentGuard(const std::string& name, const std::string& value)
    : name_(name) {
    // The old value is copied before setenv, which may invalidate getenv's pointer; an empty old
    // value still counts as set and is restored as such.
    if (const char* old = std::getenv(name.c_str())) previous_ = old;
    setenv(name.c_str(), value.c_str(), 1);
}

EnvironmentGuard::~EnvironmentGuard() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace jetlist::testing
