#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_format.h"
#include "platform/failure.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// The objects of a PDF file written one after another to a stream, then its cross-reference
// table and trailer. Objects are numbered from 1 and may be written in any order; each is
// written whole, so nothing of it is kept but where it began.
class PdfFile {
  public:
    // Writes the file's header; the stream outlives the file and is made to carry its bytes
    // as they are, so that the offsets of the cross-reference table hold.
    explicit PdfFile(runtime::TextStream& stream);

    // A number for an object written later.
    int32_t reserve();

    // Writes a whole object: its number, the text, its end.
    void write_object(int32_t number, std::string_view text);

    // Writes a stream object of the data, deflated; `entries` are the dictionary's entries
    // beside its length and filter. The data is taken as it is, to save a copy.
    void write_stream(int32_t number, std::string_view entries, std::string_view data);

    // The cross-reference table and the trailer; flushes the stream. The stream's failure,
    // named by it, else why a stream could not be deflated or an object was not written.
    [[nodiscard]] platform::Outcome finish(int32_t catalog, int32_t info);

  private:
    void put(std::string_view text);
    // Keeps where the object begins.
    void place_object(int32_t number);

    platform::Outcome deflate(std::string_view data);

    struct Deflater {
        void operator()(z_stream* deflater) const;
    };

    runtime::TextStream* stream_;
    // One deflater for every stream: made anew, its tables would cost more than a sheet.
    std::unique_ptr<z_stream, Deflater> deflater_;
    uint64_t offset_ = 0;
    std::vector<uint64_t> offsets_;  // by number - 1; 0 until written
    std::string deflated_;           // reused from stream to stream
    std::size_t deflated_size_ = 0;
    std::optional<platform::Failure> failure_;  // the first of the file's own
};

}  // namespace jetlist::printer
