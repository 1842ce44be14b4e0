#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jetlist::cups_filter {

// What the scheduler hands a filter about one job.
struct FilterRequest {
    std::string_view title;         // the job's name
    std::string_view options;       // the job's options, "name=value" with blanks between
    std::string_view content_type;  // the job's type: text/plain, application/x-csource, ...
};

// A job's options as the run's option words, in the order they apply.
struct FilterWords {
    std::vector<std::string> words;
    // Words of the jetlist option that are no option words the run takes: a file name or a
    // word that ends a run (/?) would take the job elsewhere.
    std::vector<std::string> ignored;
};

// Translates the job's options into option words: the emphasis, the layout, the paper, then
// the words the jetlist option passes on, last the PDF to standard output. Options the run
// has no word for are left to the scheduler or ignored.
FilterWords filter_words(const FilterRequest& request);

}  // namespace jetlist::cups_filter
