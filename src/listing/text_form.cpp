/*
 * Settles which encoding a file has and converts short texts whole. An explicit encoding wins
 * before any sample is taken. header_text goes through the file's own conversion or through a
 * UTF-8 one opened for that call, and both ways end in convert_text.
 */
#include "listing/text_form.h"

#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {

TextEncoding file_encoding(TextEncoding wanted, std::string_view sample) {
    if (wanted != TextEncoding::automatic) return wanted;
    return runtime::looks_like_utf8(sample) ? TextEncoding::utf8 : TextEncoding::eight_bit;
}

TextEncoding file_encoding(TextEncoding wanted, runtime::TextStream& source) {
    if (wanted != TextEncoding::automatic) return wanted;
    return file_encoding(wanted, source.peek(kEncodingSampleSize));
}

std::string header_text(FileText& text, std::string_view original) {
    if (text.to_printer) return convert_text(text, original);
    FileText utf8{TextEncoding::utf8,
                  owned_conversion(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)),
                  ColumnUnit::cell, false};
    return convert_text(utf8, original);
}

std::string convert_text(FileText& text, std::string_view original) {
    // Also the way out for header_text when its UTF-8 converter did not open: the bytes come back
    // unchanged.
    if (!text.conversion) return std::string(original);
    std::string converted;
    text.conversion->convert(original, converted);
    text.conversion->finish(converted);
    return converted;
}

}  // namespace jetlist::printer
