#include "printer/text_form.h"

#include "printer/symbol_sets.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

TextEncoding file_encoding(TextEncoding wanted, std::string_view sample) {
    if (wanted != TextEncoding::automatic) return wanted;
    return runtime::looks_like_utf8(sample) ? TextEncoding::utf8 : TextEncoding::eight_bit;
}

TextEncoding file_encoding(TextEncoding wanted, runtime::TextStream& source) {
    if (wanted != TextEncoding::automatic) return wanted;
    return file_encoding(wanted, source.peek(kEncodingSampleSize));
}

FileText open_file_text(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::unicode) {
        return {encoding, runtime::Utf8Transcoder::open(runtime::kUtf8Charset),
                ColumnUnit::character};
    }
    if (encoding == TextEncoding::utf8) {
        const std::string_view charset =
            charset_for_symbol_set(settings.symbol_set_escape).value_or(kLatin1Charset);
        std::optional<runtime::Utf8Transcoder> transcoder = runtime::Utf8Transcoder::open(charset);
        if (transcoder) return {encoding, std::move(transcoder), ColumnUnit::byte};
    }
    return {TextEncoding::eight_bit, std::nullopt, ColumnUnit::byte};
}

std::string convert_text(FileText& text, std::string_view original) {
    if (!text.transcoder) return std::string(original);
    std::string converted;
    text.transcoder->convert(original, converted);
    text.transcoder->finish(converted);
    return converted;
}

}  // namespace jetlist::printer
