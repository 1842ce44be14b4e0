#include "support/memory_listing.h"

#include <memory>

#include "listing/listing.h"
#include "pcl/pcl_writer.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::testing {

ListedBytes list_in_memory(const ListingRun& run, const std::string& source_bytes) {
    std::shared_ptr<MemoryFile> printer_file;
    std::shared_ptr<MemoryFile> out_file;
    std::shared_ptr<MemoryFile> source_file;
    runtime::TextStream printer = writing_stream(printer_file);
    runtime::TextStream out = writing_stream(out_file);
    runtime::TextStream source = reading_stream(source_bytes, 1 << 20, &source_file);
    source_file->fail_reads = run.fail_reads;
    printer::PclWriter writer(printer, run.settings, run.geometry);
    ListedBytes listed;
    listed.read = printer::print_listing({run.path, source},
                                         {run.settings, run.geometry, kFixedStamp}, writer, out)
                      .read;
    listed.source_left_open = !source_file->closed;
    const bool printer_closed = printer.close();
    listed.streams_closed = out.close() && printer_closed;
    listed.printer = printer_file->output;
    listed.standard_output = out_file->output;
    return listed;
}

}  // namespace jetlist::testing
