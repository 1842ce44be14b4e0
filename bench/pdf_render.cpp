// Renders a text file as numbered listing pages into a PDF, the way a listing lays them out
// (a header line, an empty line, numbered lines cut to the page's width), and prints how
// long it took. Built on demand (the target pdf_render); run by hand:
//
//   pdf_render INPUT OUTPUT.pdf [option words: /L, /CPI12, /PA, ...; /M2 is laid out one-up]
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "job/options.h"
#include "listing/page_geometry.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_layout.h"
#include "runtime/format.h"
#include "runtime/text_stream.h"
#include "runtime/utf8.h"

namespace {

using jetlist::printer::PdfDocument;

constexpr std::string_view kHeader = "        File: %s  Thu Jan 01 00:00:00 1970  Page:%03d";
constexpr std::string_view kPrefix = "% 4d      ";
constexpr std::size_t kLineLimit = 1 << 16;

// Up to `characters` characters of a line from a byte on (the input holds no control bytes).
std::string_view piece(std::string_view line, std::size_t start, std::size_t characters) {
    std::size_t end = start;
    for (std::size_t count = 0; end < line.size(); ++end) {
        if (jetlist::runtime::is_continuation(static_cast<unsigned char>(line[end]))) continue;
        if (count++ == characters) break;
    }
    return line.substr(start, end - start);
}

struct Page {
    int32_t row = 0;
    int64_t number = 0;
};

void new_page(PdfDocument& pdf, Page& page, std::string_view name) {
    if (page.number > 0) pdf.end_sheet();
    ++page.number;
    pdf.show(0, 0, jetlist::runtime::format(kHeader, {std::string(name), page.number}));
    page.row = 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: pdf_render INPUT OUTPUT.pdf [option words]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    jetlist::JobSettings settings;
    for (int i = 3; i < argc; ++i) static_cast<void>(jetlist::parse_option(argv[i], settings));
    const jetlist::printer::PageGeometry geometry = jetlist::printer::page_geometry(settings);
    jetlist::platform::OpenedDestinations opened;
    auto input =
        jetlist::runtime::open_stream(argv[1], jetlist::platform::OpenMode::read, opened, {});
    auto output =
        jetlist::runtime::open_stream(argv[2], jetlist::platform::OpenMode::write, opened, {});
    if (!input || !output) return 1;
    PdfDocument::Opened pdf = PdfDocument::open(jetlist::printer::pdf_layout(settings), *output,
                                                {"1970-01-01T00:00:00Z", argv[1]});
    if (!pdf) return 1;
    const auto width = static_cast<std::size_t>(geometry.chars_per_line);
    Page page;
    new_page(*pdf, page, argv[1]);
    std::string line;
    for (int64_t number = 1; input->read_line(line, kLineLimit); ++number) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        std::size_t at = 0;
        do {
            if (page.row >= geometry.lines_per_page) new_page(*pdf, page, argv[1]);
            const std::string_view text = piece(line, at, width);
            pdf->show(page.row, 0, jetlist::runtime::format(kPrefix, {number}));
            pdf->show(page.row++, 10, text);
            at += text.size();
        } while (at < line.size());
    }
    const bool good = pdf->finish().has_value() && output->close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%ld pages in %.3f s\n", static_cast<long>(page.number), seconds);
    return good ? 0 : 1;
}
