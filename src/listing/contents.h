#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"
#include "listing/page_writer.h"

namespace jetlist::printer {

// The contents (/TOC) are a listing of their own before the files', under this name.
inline constexpr std::string_view kContentsName = "Contents";

// A file that the contents name: as its header names it, and the listing pages it fills.
struct ContentsEntry {
    std::string name;
    int64_t pages;
};

// The settings the contents are listed with: the job's pages and their look, but nothing
// that is asked of the files' text (a range, a break text, a comment, a first page's number,
// an encoding, controls sent as they are, emphasis).
JobSettings contents_settings(const JobSettings& job);

// The text of the contents on the format's pages (of contents_settings): a line a file, its name
// and at the line's end the page of the job it begins on. A page is a side of a sheet, as a viewer
// counts a document's pages: the contents' own come first, every file begins on a sheet of its own,
// and /M2 and /M4 put two or four listing pages on a side. The contents are counted on the
// writer's pages to find where the first file begins.
struct Contents {
    std::string text;
    int64_t pages;  // the listing pages it fills
};
Contents contents_of(const std::vector<ContentsEntry>& entries, const ListingFormat& format,
                     const PageWriter& writer);

}  // namespace jetlist::printer
