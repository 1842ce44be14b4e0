#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "syntax/syntax_highlighter.h"

namespace jetlist::testing {

// The document date of a PDF listed in memory: the tests' fixed time.
inline constexpr std::string_view kFixedDocumentDate = "1998-01-05T09:07:03Z";

// One file listed on its own, as the first file of a run, at the fixed time of the tests.
struct ListingRun {
    JobSettings settings;
    printer::PageGeometry geometry;
    std::string_view path = "demo.txt";
    bool fail_reads = false;                            // every read of the source fails
    printer::SyntaxLanguages* languages = nullptr;      // with /K: the kinds of the text's words
    std::optional<int64_t> total_pages = std::nullopt;  // with /TOTAL: shown in every header
};

// What the listing wrote and how it ended.
struct ListedBytes {
    // The PCL listing between the job's set-up and its end; with /PDF the whole document,
    // with manual duplex its odd sheets.
    std::string printer;
    std::string even_sheets;        // /PDF with manual duplex: the document of the even sheets
    std::string standard_output;    // the progress line
    bool read = false;              // print_listing's result
    bool source_left_open = false;  // the caller opened the source and closes it
    // The job was begun and ended, and the printer and standard output took every byte.
    bool streams_closed = false;
};

// Lists the bytes with print_listing on in-memory streams, in the settings' page language.
ListedBytes list_in_memory(const ListingRun& run, const std::string& source_bytes);

// The pages count_listing_pages finds for the bytes, on the pages of the settings' language.
int64_t count_in_memory(const ListingRun& run, const std::string& source_bytes);

}  // namespace jetlist::testing
