// A job of arbitrary bytes split for manual duplex, read in pieces of chosen sizes: the odd
// side gets page 1 and every odd page, the even side every even page, each page after the
// first with its opening form feed, and the bytes after the last form feed go to neither.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "listing/listing.h"
#include "listing/page_writer.h"
#include "pcl/page_split.h"
#include "runtime/text_stream.h"
#include "support/memory_channel.h"

namespace {

using jetlist::fuzz::cleaned;
using jetlist::fuzz::require;
using jetlist::testing::MemoryFile;
namespace runtime = jetlist::runtime;

using jetlist::printer::kFormFeed;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<std::size_t> pieces = jetlist::fuzz::read_pieces(in);
    std::shared_ptr<MemoryFile> job_file;
    runtime::TextStream job =
        jetlist::testing::reading_stream(in.ConsumeRemainingBytesAsString(), 1, &job_file);
    job_file->pieces = pieces;
    std::shared_ptr<MemoryFile> odd_file;
    std::shared_ptr<MemoryFile> even_file;
    runtime::TextStream odd = jetlist::testing::writing_stream(odd_file);
    runtime::TextStream even = jetlist::testing::writing_stream(even_file);
    require(jetlist::printer::split_pages(job, odd, even).has_value(), "a readable job splits");
    require(odd.close(), "the odd stream closes");
    require(even.close(), "the even stream closes");

    // Page 1 runs to the first form feed, every later page from its form feed to the next;
    // from the last form feed on are the closing bytes, or the whole job when it has none.
    const std::string text = cleaned(job_file->input);
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find(kFormFeed); feed != std::string::npos;
         feed = text.find(kFormFeed, feed + 1)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed;
    }
    if (pages.empty()) pages.push_back(text);
    std::string odd_pages;
    std::string even_pages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        (i % 2 == 0 ? odd_pages : even_pages) += pages[i];
    }
    require(odd_file->output == jetlist::fuzz::crlf(odd_pages), "the odd side holds the odd pages");
    require(even_file->output == jetlist::fuzz::crlf(even_pages),
            "the even side holds the even pages");
    return 0;
}
