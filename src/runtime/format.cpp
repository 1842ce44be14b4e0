#include "runtime/format.h"

namespace jetlist::runtime {

void append_number(std::string& out, int64_t number, int width, bool zero_pad, bool space_sign) {
    char digits[24];
    int length = 0;
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const char sign = number < 0 ? '-' : (space_sign ? ' ' : '\0');
    const int used = length + (sign != '\0' ? 1 : 0);
    const int padding = width > used ? width - used : 0;
    if (zero_pad) {
        if (sign != '\0') out.push_back(sign);
        out.append(static_cast<std::size_t>(padding), '0');
    } else {
        out.append(static_cast<std::size_t>(padding), ' ');
        if (sign != '\0') out.push_back(sign);
    }
    while (length > 0) out.push_back(digits[--length]);
}

std::string format(std::string_view pattern, std::initializer_list<FormatValue> values) {
    std::string out;
    out.reserve(pattern.size() + 32);
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out.push_back(pattern[i]);
            continue;
        }
        std::size_t j = i + 1;
        const bool space_sign = pattern[j] == ' ';
        if (space_sign) ++j;
        const bool zero_pad = j < pattern.size() && pattern[j] == '0';
        int width = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            width = width * 10 + (pattern[j++] - '0');
        }
        if (j >= pattern.size() || (pattern[j] != 's' && pattern[j] != 'd') || value == values.end()) {
            out.push_back(pattern[i]);
            continue;
        }
        if (pattern[j] == 's') {
            out.append(std::get<std::string_view>(*value));
        } else {
            append_number(out, std::get<int64_t>(*value), width, zero_pad, space_sign);
        }
        ++value;
        i = j;
    }
    return out;
}

}  // namespace jetlist::runtime
