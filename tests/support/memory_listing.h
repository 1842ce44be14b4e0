#pragma once

#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"

namespace jetlist::testing {

// One file listed on its own, as the first file of a run, at the fixed time of the tests.
struct ListingRun {
    JobSettings settings;
    printer::PageGeometry geometry;
    std::string_view path = "demo.txt";
    bool fail_reads = false;  // every read of the source fails
};

// What the listing wrote and how it ended.
struct ListedBytes {
    std::string printer;
    std::string standard_output;    // the progress line
    bool read = false;              // print_listing's result
    bool source_left_open = false;  // the caller opened the source and closes it
    bool streams_closed = false;    // the printer and standard output took every byte
};

// Lists the bytes with print_listing on in-memory streams.
ListedBytes list_in_memory(const ListingRun& run, const std::string& source_bytes);

}  // namespace jetlist::testing
