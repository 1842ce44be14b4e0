#include "pdf/pdf_text.h"

#include "runtime/eight_bit_decoder.h"
#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {

// A converter that cannot be opened is dropped on purpose: owned_conversion makes it none, and
// the text goes unconverted, as the header says.
FileText open_pdf_text(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::eight_bit) {
        const std::string_view charset = settings.symbol_set_charset.empty()
                                             ? kDefaultEightBitCharset
                                             : settings.symbol_set_charset;
        return {encoding, owned_conversion(runtime::EightBitDecoder::open(charset)),
                ColumnUnit::cell, false};
    }
    return {encoding, owned_conversion(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)),
            ColumnUnit::cell, false};
}

}  // namespace jetlist::printer
