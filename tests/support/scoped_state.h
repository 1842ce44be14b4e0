#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace jetlist::testing {

// Makes a directory the current one for the life of the guard, then returns to the old one.
class CurrentDirectoryGuard {
  public:
    explicit CurrentDirectoryGuard(const std::string& directory);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

  private:
    std::filesystem::path previous_;
};

// Sets an environment variable for the life of the guard, then restores its old value (or
// its absence).
class EnvironmentGuard {
  public:
    EnvironmentGuard(const std::string& name, const std::string& value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace jetlist::testing
