#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace jetlist::printer {

// A PDF number keeps thousandths, and glyph space counts in thousandths of an em.
inline constexpr double kThousandths = 1000.0;

// Appends a number as a PDF writes it: at most three decimals, without trailing zeros.
void append_number(std::string& out, double value);
void append_integer(std::string& out, int64_t value);

// A value for a placeholder of a PDF format: a whole number, a number, or text as it is.
class PdfValue {
  public:
    template <std::integral Whole>
    PdfValue(Whole whole) : value_(static_cast<int64_t>(whole)) {}
    PdfValue(double number) : value_(number) {}
    PdfValue(std::string_view text) : value_(text) {}
    PdfValue(const std::string& text) : value_(std::string_view(text)) {}
    PdfValue(const char* text) : value_(std::string_view(text)) {}

    void append_to(std::string& out) const;

  private:
    std::variant<std::string_view, int64_t, double> value_;
};

// Appends the format with its placeholders filled by the values in their order: "%d" a
// whole number, "%n" a number as a PDF writes it, "%s" text as it is; any other "%" stands
// as it is.
void append_pdf(std::string& out, std::string_view format, std::initializer_list<PdfValue> values);

std::string pdf_format(std::string_view format, std::initializer_list<PdfValue> values);

}  // namespace jetlist::printer
