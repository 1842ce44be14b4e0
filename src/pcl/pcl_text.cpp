/*
 * Picks the conversion and the column unit of a file bound for the printer. The encoding returned
 * can differ from the one asked for, so a caller must go on with the returned one, as
 * PclWriter::begin_file does.
 */
#include "pcl/pcl_text.h"

#include <optional>
#include <string_view>
#include <utility>

#include "pcl/symbol_sets.h"
#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {

FileText open_pcl_text(TextEncoding encoding, const JobSettings& settings) {
    if (encoding == TextEncoding::unicode) {
        return {encoding, owned_conversion(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)),
                ColumnUnit::character};
    }
    if (encoding == TextEncoding::utf8) {
        const std::string_view charset =
            settings.symbol_set_charset.empty() ? kLatin1Charset : settings.symbol_set_charset;
        platform::Expected<runtime::Utf8Transcoder, platform::Failure> transcoder =
            runtime::Utf8Transcoder::open(charset);
        if (transcoder) {
            return {encoding, owned_conversion(std::move(transcoder)), ColumnUnit::byte};
        }
        // Dropped on purpose: the bytes as they are is the result the header promises.
    }
    // Saying eight_bit for a UTF-8 file without a converter makes wanted_set keep the job's set.
    return {TextEncoding::eight_bit, nullptr, ColumnUnit::byte};
}

}  // namespace jetlist::printer
