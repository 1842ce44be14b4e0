#pragma once

#include <string_view>

#include "job/settings.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

inline constexpr std::string_view kProgressFormat = "\nNow printing file %s";

// Page headers: two printed lines each.
inline constexpr std::string_view kCommentHeaderFormat = "        File: %s  %s   %s  Page:%03d\n\n";
inline constexpr std::string_view kPlainHeaderFormat = "        File: %s  %s  Page:%03d\n\n";
inline constexpr std::string_view kBlankHeader = "\n\n";

// Line prefixes: the first piece of a source line and the pieces it was cut into.
inline constexpr std::string_view kNumberedPrefixFormat = "% 4d      ";
inline constexpr std::string_view kNumberedContinuationFormat = "% 4d+     ";
inline constexpr std::string_view kBlankPrefix = "          ";
inline constexpr std::string_view kBlankContinuationPrefix = "    +     ";

inline constexpr char kFormFeed = '\f';

enum class ListingOutcome {
    listed,      // the whole file reached the printer stream
    read_error,  // reading failed; what was read before is listed
};

// Lists one open source file as numbered pages on the printer stream and closes the source.
// The progress line goes to standard output.
ListingOutcome print_listing(std::string_view path, const JobSettings& settings,
                             std::string_view timestamp, runtime::TextStream& source,
                             runtime::TextStream& printer, runtime::TextStream& standard_output);

}  // namespace jetlist::printer
