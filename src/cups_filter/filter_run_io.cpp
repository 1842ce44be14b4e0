/*
 * Sets up one stream for the run's output, errors and console text, and hands back what it
 * collected.
 */
#include "cups_filter/filter_run_io.h"

#include <utility>

#include "cups_filter/filter_messages.h"

namespace jetlist::cups_filter {

// Members are built in declaration order: collected_ must precede messages_, and messages_ must
// precede console_.
FilterRunIo::FilterRunIo(SystemRunIo& system, runtime::TextStream document, std::string title)
    : system_(system),
      document_(std::move(document)),
      title_(std::move(title)),
      collected_(std::make_shared<std::string>()),
      messages_(std::make_unique<CollectedText>(collected_), platform::OpenMode::write),
      console_(messages_) {}

std::string FilterRunIo::messages() {
    // Text still buffered in the stream must reach collected_ before the copy is made.
    static_cast<void>(messages_.flush());
    return *collected_;
}

}  // namespace jetlist::cups_filter
