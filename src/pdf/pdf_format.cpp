/*
 * Builds the text of PDF syntax from a format and a list of values. pdf_format starts an empty
 * string and hands it to append_pdf, which copies the plain stretches of the format and lets a
 * PdfValue append itself at each placeholder it fills.
 */
#include "pdf/pdf_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace jetlist::printer {

void append_integer(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), value);
    out.append(digits.data(), result.ptr);
}

void append_number(std::string& out, double value) {
    // Rounding to whole thousandths comes first, so the rest is integer work: -1.5 becomes -1500
    // and prints as "-1.5", while -0.0004 becomes 0 and gets no sign.
    const auto thousandths = static_cast<int64_t>(std::llround(value * kThousandths));
    if (thousandths < 0) out += '-';
    const int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
    append_integer(out, magnitude / 1000);
    int64_t fraction = magnitude % 1000;
    if (fraction == 0) return;
    out += '.';
    // Stops once nothing is left, which drops trailing zeros: 50 thousandths give "0", then "5",
    // hence ".05".
    for (int64_t digit = 100; fraction != 0; digit /= 10) {
        out += static_cast<char>('0' + fraction / digit);
        fraction %= digit;
    }
}

namespace {

// A placeholder: "%" and the kind of its value; any other "%" is itself.
bool placeholder(std::string_view format, std::size_t mark) {
    if (mark + 1 >= format.size()) return false;
    const char kind = format[mark + 1];
    return kind == 'd' || kind == 'n' || kind == 's';
}

}  // namespace

void PdfValue::append_to(std::string& out) const {
    if (const auto* text = std::get_if<std::string_view>(&value_)) {
        out += *text;
    } else if (const auto* whole = std::get_if<int64_t>(&value_)) {
        append_integer(out, *whole);
    } else {
        append_number(out, std::get<double>(value_));
    }
}

void append_pdf(std::string& out, std::string_view format, std::initializer_list<PdfValue> values) {
    const PdfValue* value = values.begin();
    std::size_t at = 0;
    for (std::size_t mark = format.find('%'); mark != std::string_view::npos;
         mark = format.find('%', mark + 1)) {
        // Once the values run out, at stays put, so the remaining placeholders are copied as plain
        // text.
        if (!placeholder(format, mark) || value == values.end()) continue;
        out += format.substr(at, mark - at);
        (value++)->append_to(out);
        at = mark + 2;
    }
    out += format.substr(at);
}

std::string pdf_format(std::string_view format, std::initializer_list<PdfValue> values) {
    std::string out;
    append_pdf(out, format, values);
    return out;
}

}  // namespace jetlist::printer
