#include "pdf/pdf_file.h"

#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// The version, and a comment of bytes above 127 that marks the file as binary.
constexpr std::string_view kHeader = "%PDF-1.4\n%\xc2\xb5\xc2\xb6\n";
constexpr std::string_view kObjectFormat = "%d 0 obj\n%s\nendobj\n";
// A stream object around its data: its length, its filter and the caller's entries.
constexpr std::string_view kStreamHeadFormat =
    "%d 0 obj\n<< /Length %d /Filter /FlateDecode %s>>\nstream\n";
constexpr std::string_view kStreamEnd = "\nendstream\nendobj\n";
// Every entry is 20 bytes: ten digits of offset, five of generation, its kind, a line end.
constexpr std::string_view kCrossReferenceFormat = "xref\n0 %d\n0000000000 65535 f \n";
constexpr std::string_view kInUseFormat = "%s 00000 n \n";
constexpr runtime::NumberLayout kOffsetLayout{.width = 10, .zero_pad = true};
constexpr std::string_view kTrailerFormat =
    "trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%EOF\n";
// Deflating fast: the sheets' text compresses well at any level, and the time counts.
constexpr int kDeflateLevel = 1;
// What the file's own failures name: the compressor, or the document itself.
constexpr std::string_view kDeflaterName = "zlib";
constexpr std::string_view kDeflateReason = "the data could not be compressed";
constexpr std::string_view kDocumentName = "the PDF document";
constexpr std::string_view kObjectMissingReason = "an object was not written";

platform::Failure deflate_failure(const z_stream* deflater) {
    const bool said = deflater != nullptr && deflater->msg != nullptr;
    return platform::failure(platform::Action::write, std::string(kDeflaterName),
                             said ? std::string(deflater->msg) : std::string(kDeflateReason))
        .error;
}

}  // namespace

void PdfFile::Deflater::operator()(z_stream* deflater) const {
    static_cast<void>(deflateEnd(deflater));
    delete deflater;  // NOLINT(cppcoreguidelines-owning-memory): made by the constructor
}

PdfFile::PdfFile(runtime::TextStream& stream) : stream_(&stream), deflater_(new z_stream{}) {
    stream.set_binary();
    if (deflateInit(deflater_.get(), kDeflateLevel) != Z_OK) {
        failure_ = deflate_failure(deflater_.get());
        deflater_.reset();
    }
    put(kHeader);
}

platform::Outcome PdfFile::deflate(std::string_view data) {
    if (!deflater_ || deflateReset(deflater_.get()) != Z_OK) {
        return platform::unexpected(deflate_failure(deflater_.get()));
    }
    z_stream& deflater = *deflater_;
    const uLong bound = deflateBound(&deflater, data.size());
    if (deflated_.size() < bound) deflated_.resize(bound);
    // zlib reads through a pointer to non-const but does not write there.
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    deflater.avail_in = static_cast<uInt>(data.size());
    deflater.next_out = reinterpret_cast<Bytef*>(deflated_.data());
    deflater.avail_out = static_cast<uInt>(deflated_.size());
    if (::deflate(&deflater, Z_FINISH) != Z_STREAM_END) {
        return platform::unexpected(deflate_failure(&deflater));
    }
    deflated_size_ = deflater.total_out;
    return platform::Done{};
}

int32_t PdfFile::reserve() {
    offsets_.push_back(0);
    return static_cast<int32_t>(offsets_.size());
}

void PdfFile::put(std::string_view text) {
    stream_->write(text);
    offset_ += text.size();
}

void PdfFile::place_object(int32_t number) {
    offsets_.at(static_cast<std::size_t>(number) - 1) = offset_;
}

void PdfFile::write_object(int32_t number, std::string_view text) {
    place_object(number);
    put(pdf_format(kObjectFormat, {number, text}));
}

void PdfFile::write_stream(int32_t number, std::string_view entries, std::string_view data) {
    const platform::Outcome deflated = deflate(data);
    if (!deflated) {
        if (!failure_) failure_ = deflated.error();
        return;
    }
    const std::size_t size = deflated_size_;
    place_object(number);
    put(pdf_format(kStreamHeadFormat, {number, size, entries}));
    put(std::string_view(deflated_.data(), size));
    put(kStreamEnd);
}

platform::Outcome PdfFile::finish(int32_t catalog, int32_t info) {
    const uint64_t start = offset_;
    const std::size_t size = offsets_.size() + 1;
    std::string table = pdf_format(kCrossReferenceFormat, {size});
    std::string digits;
    for (const uint64_t offset : offsets_) {
        if (offset == 0 && !failure_) {
            failure_ = platform::failure(platform::Action::write, std::string(kDocumentName),
                                         std::string(kObjectMissingReason))
                           .error;
        }
        digits.clear();
        runtime::append_number(digits, static_cast<int64_t>(offset), kOffsetLayout);
        append_pdf(table, kInUseFormat, {digits});
    }
    append_pdf(table, kTrailerFormat, {size, catalog, info, start});
    put(table);
    static_cast<void>(stream_->flush());
    // Bytes that did not reach the destination lose the document whatever else went wrong.
    if (const std::optional<platform::Failure>& failure = stream_->failure()) {
        return platform::unexpected(*failure);
    }
    if (failure_) return platform::unexpected(*failure_);
    return platform::Done{};
}

}  // namespace jetlist::printer
