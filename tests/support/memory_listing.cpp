/*
 * Runs a listing, or only its page count, over bytes held in memory, with a PDF or PCL page writer
 * picked by the settings' page language. A listing opens the output streams and the source, lets
 * the writer and print_listing work on them, then closes the outputs and copies what they took
 * into the result. A PDF run goes through its job's beginning and end as well, while a PCL run
 * calls print_listing alone. The count shares the set-up but returns just a number.
 */
#include "support/memory_listing.h"

#include <memory>

#include "listing/listing.h"
#include "pcl/pcl_writer.h"
#include "pdf/pdf_writer.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::testing {

namespace {

// The in-memory streams a listing writes to.
struct Outputs {
    // Members are initialised in the order they are declared, so the three pointers must stay
    // above the streams: writing_stream fills the pointer it is given, and a pointer initialised
    // later would be null again.
    std::shared_ptr<MemoryFile> printer_file;
    std::shared_ptr<MemoryFile> even_file;
    std::shared_ptr<MemoryFile> out_file;
    runtime::TextStream printer = writing_stream(printer_file);
    runtime::TextStream even = writing_stream(even_file);
    runtime::TextStream out = writing_stream(out_file);
};

printer::ListingOutcome list_with(printer::PageWriter& writer, const ListingRun& run,
                                  runtime::TextStream& source, runtime::TextStream& out) {
    return printer::print_listing({run.path, source, run.total_pages},
                                  {run.settings, run.geometry, kFixedStamp, run.languages}, writer,
                                  out);
}

// How a listing went, and whether its job was begun and ended.
struct Listed {
    bool read = false;
    bool job_framed = true;
};

// A document is whole only with its job's beginning and end around the listing; a PCL
// listing's bytes are compared without the set-up and the reset that frame a job.
Listed list_as_document(const ListingRun& run, runtime::TextStream& source, Outputs& outputs) {
    printer::PdfWriter writer(
        {outputs.printer, run.settings.manual_duplex ? &outputs.even : nullptr}, run.settings,
        run.geometry, kFixedDocumentDate);
    // Nothing is listed when the job cannot begin; the caller then reports both the read and the
    // streams as failed.
    if (!writer.begin_job()) return {false, false};
    const bool read = !list_with(writer, run, source, outputs.out).read_failure;
    // The job is ended even after a read failure, so the two results stay independent.
    return {read, writer.end_job().has_value()};
}

}  // namespace

ListedBytes list_in_memory(const ListingRun& run, const std::string& source_bytes) {
    Outputs outputs;
    std::shared_ptr<MemoryFile> source_file;
    runtime::TextStream source = reading_stream(source_bytes, 1 << 20, &source_file);
    // Set before the listing starts, so that its first read already meets the switch.
    source_file->fail_reads = run.fail_reads;
    Listed outcome;
    if (run.settings.page_language == PageLanguage::pdf) {
        outcome = list_as_document(run, source, outputs);
    } else {
        // With PCL, job_framed keeps its default of true, and streams_closed rests on the closes
        // alone.
        printer::PclWriter writer(outputs.printer, run.settings, run.geometry);
        outcome.read = !list_with(writer, run, source, outputs.out).read_failure;
    }
    ListedBytes listed;
    listed.read = outcome.read;
    // Taken while source is still in scope, so it tells what the listing did and not what the
    // stream's destructor does.
    listed.source_left_open = !source_file->closed;
    const bool printer_closed =
        outcome.job_framed && outputs.printer.close() && outputs.even.close();
    // The close stands first in the condition so that standard output is closed even when the
    // printer side has failed.
    listed.streams_closed = outputs.out.close() && printer_closed;
    listed.printer = outputs.printer_file->output;
    listed.even_sheets = outputs.even_file->output;
    listed.standard_output = outputs.out_file->output;
    return listed;
}

int64_t count_in_memory(const ListingRun& run, const std::string& source_bytes) {
    Outputs outputs;
    runtime::TextStream source = reading_stream(source_bytes);
    const printer::ListingFormat format{run.settings, run.geometry, kFixedStamp, run.languages};
    if (run.settings.page_language == PageLanguage::pdf) {
        const printer::PdfWriter writer({outputs.printer}, run.settings, run.geometry,
                                        kFixedDocumentDate);
        return printer::count_listing_pages({run.path, source}, format, writer);
    }
    const printer::PclWriter writer(outputs.printer, run.settings, run.geometry);
    return printer::count_listing_pages({run.path, source}, format, writer);
}

}  // namespace jetlist::testing
