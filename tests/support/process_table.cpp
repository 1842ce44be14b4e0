#include "support/process_table.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace jetlist::testing {

std::string states_in_group(pid_t group) {
    std::string states;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        // Processes only: their entries are named by number.
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // After the command name, which ends with the last ")": the state, the parent, then
        // the process group.
        const std::size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos) continue;
        std::istringstream fields(stat.substr(name_end + 1));
        char state = 0;
        long parent = 0;
        long process_group = 0;
        if (fields >> state >> parent >> process_group && process_group == group) {
            states.push_back(state);
        }
    }
    return states;
}

bool group_has_live_process(pid_t group) {
    return states_in_group(group).find_first_not_of('Z') != std::string::npos;
}

}  // namespace jetlist::testing
