#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "printer/job_settings.h"
#include "printer/tab_expansion.h"
#include "runtime/text_stream.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {

// How much of the start of a file decides whether it reads as UTF-8.
inline constexpr std::size_t kEncodingSampleSize = std::size_t{64} * 1024;

// How the text of one file goes to the printer.
struct FileText {
    TextEncoding encoding;  // never automatic
    // Converts the text (the header texts too); none sends the bytes as they are.
    std::optional<runtime::Utf8Transcoder> transcoder;
    ColumnUnit unit;  // what one printed column is
};

// The encoding of one file: the /U word's, or when there is none, UTF-8 for a start of the
// file that reads as UTF-8 and 8-bit for any other.
TextEncoding file_encoding(TextEncoding wanted, std::string_view sample);
// The same for a source about to be read: its start is looked at, as far as it is at hand (a
// pipe's or a terminal's first read, a file's first kEncodingSampleSize bytes), only when there
// is no /U word.
TextEncoding file_encoding(TextEncoding wanted, runtime::TextStream& source);

// The conversion for a file of that encoding. A UTF-8 file whose character set has no
// converter on this system goes as bytes.
FileText open_file_text(TextEncoding encoding, const JobSettings& settings);

// A text converted whole, as the file's text is (the header's file name and comment, the
// break text).
std::string convert_text(FileText& text, std::string_view original);

}  // namespace jetlist::printer
