#include "platform/destination.h"

#include <fcntl.h>

#include <cstdlib>

#include "platform/file_channel.h"

namespace jetlist::platform {

bool is_printer_name(std::string_view name) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    std::string folded;
    for (char c : name) folded.push_back(upper(c));
    return folded == "PRN" || folded == "LPT1" || folded == "LPT2" || folded == "LPT3";
}

ChannelPtr open_channel(const std::string& name, OpenMode mode, DestinationLog& log) {
    if (!is_printer_name(name)) return open_file(name, mode);
    if (mode == OpenMode::read) return nullptr;
    std::string variable = "JETLIST_";
    for (char c : name) variable.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || *value == '\0') return nullptr;
    const std::string path = value;
    const bool first = log.opened_files.insert(path).second;
    return open_file_with_flags(path, O_WRONLY | O_CREAT | (first ? O_TRUNC : O_APPEND));
}

}  // namespace jetlist::platform
