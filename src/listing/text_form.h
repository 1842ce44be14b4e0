#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/tab_expansion.h"
#include "platform/failure.h"
#include "runtime/text_conversion.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// How much of the start of a file decides whether it reads as UTF-8.
inline constexpr std::size_t kEncodingSampleSize = std::size_t{64} * 1024;

// How the text of one file goes to the printer.
struct FileText {
    TextEncoding encoding;  // never automatic
    // Converts the text (the header texts too); none sends the bytes as they are.
    std::unique_ptr<runtime::TextConversion> conversion;
    ColumnUnit unit;  // what one printed column is
    // The text goes to a printer: /E0 and /X send it TABs and control bytes as they are, and
    // the header's file name and comment take the text's conversion. A document has no
    // printer to command: it shows TABs expanded and control bytes in caret form whatever
    // /E0 and /X say, and the name and the comment in UTF-8 as they are.
    bool to_printer = true;
};

// The encoding of one file: the /U word's, or when there is none, UTF-8 for a start of the
// file that reads as UTF-8 and 8-bit for any other.
TextEncoding file_encoding(TextEncoding wanted, std::string_view sample);
// The same for a source about to be read: its start is looked at, as far as it is at hand (a
// pipe's or a terminal's first read, a file's first kEncodingSampleSize bytes), only when there
// is no /U word.
TextEncoding file_encoding(TextEncoding wanted, runtime::TextStream& source);

// A conversion that may not have opened, as the FileText holds it: none when it did not.
template <typename Conversion>
std::unique_ptr<runtime::TextConversion> owned_conversion(
    platform::Expected<Conversion, platform::Failure> conversion) {
    if (!conversion) return nullptr;
    return std::make_unique<Conversion>(std::move(*conversion));
}

// A text converted whole, as the file's text is (the header's file name and comment, the
// break text).
std::string convert_text(FileText& text, std::string_view original);

// The header's file name or comment: converted as the file's text is for a printer; for a
// document the UTF-8 it is (a file name as the file system has it, a comment as it was
// typed), a byte that is no part of a character shown as "?", as in the text.
std::string header_text(FileText& text, std::string_view original);

}  // namespace jetlist::printer
