#include "pdf/pdf_file.h"

#include <array>
#include <charconv>
#include <cmath>

namespace jetlist::printer {

namespace {

// The version, and a comment of bytes above 127 that marks the file as binary.
constexpr std::string_view kHeader = "%PDF-1.4\n%\xc2\xb5\xc2\xb6\n";
constexpr std::string_view kObjectBegin = " 0 obj\n";
constexpr std::string_view kObjectEnd = "\nendobj\n";
constexpr std::string_view kStreamLength = "<< /Length ";
constexpr std::string_view kStreamFilter = " /Filter /FlateDecode ";
constexpr std::string_view kStreamBegin = ">>\nstream\n";
constexpr std::string_view kStreamEnd = "\nendstream";
constexpr std::string_view kCrossReference = "xref\n0 ";
// Every entry is 20 bytes: ten digits of offset, five of generation, its kind, a line end.
constexpr std::string_view kFreeHead = "0000000000 65535 f \n";
constexpr std::string_view kInUse = " 00000 n \n";
constexpr int kOffsetDigits = 10;
constexpr std::string_view kTrailerSize = "trailer\n<< /Size ";
constexpr std::string_view kTrailerRoot = " /Root ";
constexpr std::string_view kTrailerInfo = " /Info ";
constexpr std::string_view kReference = " 0 R";
constexpr std::string_view kStartCrossReference = " >>\nstartxref\n";
constexpr std::string_view kEnd = "\n%%EOF\n";
// Deflating fast: the sheets' text compresses well at any level, and the time counts.
constexpr int kDeflateLevel = 1;

}  // namespace

void append_integer(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), value);
    out.append(digits.data(), result.ptr);
}

void append_number(std::string& out, double value) {
    const auto thousandths = static_cast<int64_t>(std::llround(value * kThousandths));
    if (thousandths < 0) out += '-';
    const int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
    append_integer(out, magnitude / 1000);
    int64_t fraction = magnitude % 1000;
    if (fraction == 0) return;
    out += '.';
    for (int64_t digit = 100; fraction != 0; digit /= 10) {
        out += static_cast<char>('0' + fraction / digit);
        fraction %= digit;
    }
}

void PdfFile::Deflater::operator()(z_stream* deflater) const {
    static_cast<void>(deflateEnd(deflater));
    delete deflater;  // NOLINT(cppcoreguidelines-owning-memory): made by the constructor
}

PdfFile::PdfFile(runtime::TextStream& stream) : stream_(&stream), deflater_(new z_stream{}) {
    if (deflateInit(deflater_.get(), kDeflateLevel) != Z_OK) {
        deflater_.reset();
        failed_ = true;
    }
    put(kHeader);
}

bool PdfFile::deflate(std::string_view data) {
    if (!deflater_ || deflateReset(deflater_.get()) != Z_OK) return false;
    z_stream& deflater = *deflater_;
    const uLong bound = deflateBound(&deflater, data.size());
    if (deflated_.size() < bound) deflated_.resize(bound);
    // zlib reads through a pointer to non-const but does not write there.
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    deflater.avail_in = static_cast<uInt>(data.size());
    deflater.next_out = reinterpret_cast<Bytef*>(deflated_.data());
    deflater.avail_out = static_cast<uInt>(deflated_.size());
    if (::deflate(&deflater, Z_FINISH) != Z_STREAM_END) return false;
    deflated_size_ = deflater.total_out;
    return true;
}

int32_t PdfFile::reserve() {
    offsets_.push_back(0);
    return static_cast<int32_t>(offsets_.size());
}

void PdfFile::put(std::string_view text) {
    stream_->write(text);
    offset_ += text.size();
}

void PdfFile::begin_object(int32_t number) {
    offsets_.at(static_cast<std::size_t>(number) - 1) = offset_;
    std::string head;
    append_integer(head, number);
    head += kObjectBegin;
    put(head);
}

void PdfFile::write_object(int32_t number, std::string_view text) {
    begin_object(number);
    put(text);
    put(kObjectEnd);
}

void PdfFile::write_stream(int32_t number, std::string_view entries, std::string_view data) {
    if (!deflate(data)) {
        failed_ = true;
        return;
    }
    const std::size_t size = deflated_size_;
    begin_object(number);
    std::string head(kStreamLength);
    append_integer(head, static_cast<int64_t>(size));
    head += kStreamFilter;
    head += entries;
    head += kStreamBegin;
    put(head);
    put(std::string_view(deflated_.data(), size));
    put(kStreamEnd);
    put(kObjectEnd);
}

bool PdfFile::finish(int32_t catalog, int32_t info) {
    const uint64_t start = offset_;
    std::string table(kCrossReference);
    append_integer(table, static_cast<int64_t>(offsets_.size()) + 1);
    table += '\n';
    table += kFreeHead;
    for (const uint64_t offset : offsets_) {
        if (offset == 0) failed_ = true;
        std::string digits;
        append_integer(digits, static_cast<int64_t>(offset));
        table.append(kOffsetDigits - std::min<std::size_t>(digits.size(), kOffsetDigits), '0');
        table += digits;
        table += kInUse;
    }
    table += kTrailerSize;
    append_integer(table, static_cast<int64_t>(offsets_.size()) + 1);
    table += kTrailerRoot;
    append_integer(table, catalog);
    table += kReference;
    table += kTrailerInfo;
    append_integer(table, info);
    table += kReference;
    table += kStartCrossReference;
    append_integer(table, static_cast<int64_t>(start));
    table += kEnd;
    put(table);
    return !failed_ && !stream_->failed();
}

}  // namespace jetlist::printer
