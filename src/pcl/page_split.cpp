#include "pcl/page_split.h"

#include <optional>
#include <string>
#include <string_view>

#include "listing/page_writer.h"
#include "runtime/stream_copy.h"

namespace jetlist::printer {

namespace {

// Done, or the failure the stream read into, named by it.
platform::Outcome read_outcome(const runtime::TextStream& stream) {
    if (const std::optional<platform::Failure>& failure = stream.failure()) {
        return platform::unexpected(*failure);
    }
    return platform::Done{};
}

}  // namespace

platform::Outcome split_pages(runtime::TextStream& job, runtime::TextStream& odd_pages,
                              runtime::TextStream& even_pages) {
    int page = 1;
    // A page after the first is held until the next form feed shows that it is a page and
    // not the job's closing bytes.
    std::string held;
    auto take = [&](std::string_view bytes) {
        if (page == 1) {
            odd_pages.write(bytes);
        } else {
            held.append(bytes);
        }
    };
    std::string piece;
    while (job.read_line(piece, runtime::kCopyPieceLimit)) {
        std::size_t from = 0;
        for (std::size_t feed; (feed = piece.find(kFormFeed, from)) != std::string::npos;
             from = feed + 1) {
            take(std::string_view(piece).substr(from, feed - from));
            if (page > 1) (page % 2 == 1 ? odd_pages : even_pages).write(held);
            ++page;
            held.assign(1, kFormFeed);
        }
        take(std::string_view(piece).substr(from));
    }
    return read_outcome(job);
}

}  // namespace jetlist::printer
