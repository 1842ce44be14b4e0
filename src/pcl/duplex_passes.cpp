#include "pcl/duplex_passes.h"

#include "listing/page_writer.h"
#include "pcl/pcl_writer.h"
#include "runtime/stream_copy.h"

namespace jetlist::printer {

bool write_odd_pass(runtime::TextStream& odd_pages, runtime::TextStream& printer) {
    const bool read = runtime::copy_stream(odd_pages, printer);
    printer.write(kFormFeed);
    return read;
}

bool write_even_pass(runtime::TextStream& even_pages, runtime::TextStream& printer,
                     const JobSettings& settings, const PageGeometry& geometry) {
    begin_job(printer, settings, geometry);
    even_pages.read_char();
    const bool read = runtime::copy_stream(even_pages, printer);
    printer.write(kFormFeed);
    end_job(printer, settings, JobEnd::even_pages);
    return read;
}

}  // namespace jetlist::printer
