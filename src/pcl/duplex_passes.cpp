#include "pcl/duplex_passes.h"

#include <optional>

#include "listing/page_writer.h"
#include "pcl/pcl_writer.h"
#include "runtime/stream_copy.h"

namespace jetlist::printer {

namespace {

// The pages are copied whole or up to a failed read, which stays latched on their stream and
// is handed up named by it.
platform::Outcome copy_pages(runtime::TextStream& pages, runtime::TextStream& printer) {
    static_cast<void>(runtime::copy_stream(pages, printer));
    if (const std::optional<platform::Failure>& failure = pages.failure()) {
        return platform::unexpected(*failure);
    }
    return platform::Done{};
}

}  // namespace

platform::Outcome write_odd_pass(runtime::TextStream& odd_pages, runtime::TextStream& printer) {
    platform::Outcome read = copy_pages(odd_pages, printer);
    printer.write(kFormFeed);
    return read;
}

platform::Outcome write_even_pass(runtime::TextStream& even_pages, runtime::TextStream& printer,
                                  const JobSettings& settings, const PageGeometry& geometry) {
    begin_job(printer, settings, geometry);
    even_pages.read_char();
    platform::Outcome read = copy_pages(even_pages, printer);
    printer.write(kFormFeed);
    end_job(printer, settings, JobEnd::even_pages);
    return read;
}

}  // namespace jetlist::printer
