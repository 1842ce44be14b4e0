/*
 * Settles how a file's bytes are read and which conversion they pass through. The encoding comes
 * first, from file_encoding; open_file_text or open_utf8_file_text then pairs it with a conversion
 * and a column unit. Short texts such as headings go through convert_text, where a null conversion
 * means the bytes stay unchanged.
 */
#include "printer/text_form.h"

#include "printer/symbol_sets.h"
#include "runtime/eight_bit_decoder.h"
#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {

namespace {

// Moves an opened converter to the heap behind the common interface; an empty optional becomes
// null.
template <typename Conversion>
std::unique_ptr<runtime::TextConversion> owned(std::optional<Conversion> conversion) {
    if (!conversion) return nullptr;
    return std::make_unique<Conversion>(*std::move(conversion));
}

}  // namespace

TextEncoding file_encoding(TextEncoding wanted, std::string_view sample) {
    if (wanted != TextEncoding::automatic) return wanted;
    return runtime::looks_like_utf8(sample) ? TextEncoding::utf8 : TextEncoding::eight_bit;
}

TextEncoding file_encoding(TextEncoding wanted, runtime::TextStream& source) {
    // Tested here as well, because the peek below would otherwise run before the other overload
    // could return.
    if (wanted != TextEncoding::automatic) return wanted;
    return file_encoding(wanted, source.peek(kEncodingSampleSize));
}

FileText open_file_text(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::unicode) {
        return {encoding, owned(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)),
                ColumnUnit::character};
    }
    if (encoding == TextEncoding::utf8) {
        const std::string_view charset =
            charset_for_symbol_set(settings.symbol_set_escape).value_or(kLatin1Charset);
        std::optional<runtime::Utf8Transcoder> transcoder = runtime::Utf8Transcoder::open(charset);
        if (transcoder) return {encoding, owned(std::move(transcoder)), ColumnUnit::byte};
    }
    // Also reached by a UTF-8 file whose transcoder did not open, so the encoding in the result
    // can differ from the one asked for.
    return {TextEncoding::eight_bit, nullptr, ColumnUnit::byte};
}

FileText open_utf8_file_text(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::eight_bit) {
        const std::string_view charset =
            charset_for_symbol_set(settings.symbol_set_escape).value_or(kDefaultEightBitCharset);
        return {encoding, owned(runtime::EightBitDecoder::open(charset)), ColumnUnit::cell, false};
    }
    return {encoding, owned(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)), ColumnUnit::cell,
            false};
}

std::string header_text(FileText& text, std::string_view original) {
    if (text.to_printer) return convert_text(text, original);
    // The file's own conversion is passed over here, so the decoder of an 8-bit file never runs on
    // this text. Default settings are enough, since the UTF-8 branch does not read them.
    FileText utf8 = open_utf8_file_text(TextEncoding::utf8, JobSettings{});
    return convert_text(utf8, original);
}

std::string convert_text(FileText& text, std::string_view original) {
    if (!text.conversion) return std::string(original);
    std::string converted;
    text.conversion->convert(original, converted);
    // Must follow convert: input that a conversion still holds back at the end is settled here.
    text.conversion->finish(converted);
    return converted;
}

}  // namespace jetlist::printer
