#include "printer/text_form.h"

#include "printer/symbol_sets.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

SelectedTextSet wanted_set(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::unicode) return SelectedTextSet::unicode;
    if (encoding == TextEncoding::utf8 && settings.symbol_set_escape.empty()) {
        return SelectedTextSet::latin1;
    }
    return SelectedTextSet::job;
}

}  // namespace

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

void select_text_set(TextEncoding encoding, const JobSettings& settings, SelectedTextSet& selected,
                     runtime::TextStream& printer) {
    const SelectedTextSet wanted = wanted_set(encoding, settings);
    // Each UTF-8 file selects its own set, so that its listing prints right on its own.
    if (wanted == SelectedTextSet::job && selected == SelectedTextSet::job) return;
    if (selected == SelectedTextSet::unicode && wanted != SelectedTextSet::unicode) {
        printer.write(kEightBitTextParsingEscape);
    }
    // Back to the job's set: without a symbol-set word the printer's own set is unknown, and
    // Latin 1 stays.
    printer.write(wanted == SelectedTextSet::job ? settings.symbol_set_escape
                                                 : text_set_escape(encoding, settings));
    selected = wanted;
}

std::string text_set_escape(TextEncoding encoding, const JobSettings& settings) {
    switch (wanted_set(encoding, settings)) {
        case SelectedTextSet::unicode:
            return std::string(kUnicodeSymbolSetEscape) + std::string(kUtf8TextParsingEscape);
        case SelectedTextSet::latin1:
            return std::string(kLatin1SymbolSetEscape);
        case SelectedTextSet::job:
            break;
    }
    return {};
}

std::string convert_text(FileText& text, std::string_view original) {
    if (!text.transcoder) return std::string(original);
    std::string converted;
    text.transcoder->convert(original, converted);
    text.transcoder->finish(converted);
    return converted;
}

}  // namespace jetlist::printer
