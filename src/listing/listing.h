#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/numbered_prefix.h"
#include "listing/page_geometry.h"
#include "listing/page_writer.h"
#include "listing/text_form.h"
#include "platform/failure.h"
#include "runtime/text_stream.h"
#include "syntax/syntax_highlighter.h"

namespace jetlist::printer {

inline constexpr std::string_view kProgressFormat = "\nNow printing file %s";

// One open source file and the name it was opened by.
struct SourceFile {
    std::string_view path;
    runtime::TextStream& stream;
    // With /TOTAL: the pages its listing fills (count_listing_pages), shown in every header.
    std::optional<int64_t> total_pages = std::nullopt;
    ListingKind kind = ListingKind::file;
};

// What the listings of one run share.
struct ListingFormat {
    const JobSettings& settings;
    PageGeometry geometry;
    std::string_view timestamp;  // the same in every page header of the run
    // With emphasis, the languages that tell the kinds of a file's words; none without.
    SyntaxLanguages* languages = nullptr;
};

// How the listing of a file went.
struct ListingOutcome {
    // Why reading the source failed, when it did: what was read is listed.
    std::optional<platform::Failure> read_failure;
    bool highlighting_cut;  // the kinds of its words took too long: the rest printed without
};

// Lists the source file as numbered pages to the page writer, and writes the progress
// line to standard output; the source stays open. Every printed line shows the number of
// its source line; reading stops after the last line of the range.
[[nodiscard]] ListingOutcome print_listing(const SourceFile& source, const ListingFormat& format,
                                           PageWriter& writer,
                                           runtime::TextStream& standard_output);

// The pages that print_listing fills with the source on the writer's pages, found by listing
// it to no page at all: the source is read as far as the listing would read it, and nothing
// is written. The highlighter takes no part: emphasis never moves a column.
[[nodiscard]] int64_t count_listing_pages(const SourceFile& source, const ListingFormat& format,
                                          const PageWriter& writer);

}  // namespace jetlist::printer
