/*
 * Turns a failure into a sentence by choosing a pattern for its action and filling in the name and
 * the reason. The values are placed by position, so each pattern needs two %s directives, the
 * name's first.
 */
#include "runtime/failure_text.h"

#include <string_view>

#include "runtime/format.h"

namespace jetlist::runtime {

namespace {

// The name first, then the reason.
constexpr std::string_view kOpenText = "Could not open %s: %s";
constexpr std::string_view kReadText = "Could not read %s: %s";
constexpr std::string_view kWriteText = "Could not write %s: %s";
constexpr std::string_view kCloseText = "Could not close %s: %s";
constexpr std::string_view kListText = "Could not list the files of %s: %s";
constexpr std::string_view kLoadText = "%s could not be loaded (%s)";
// Here the reason completes the sentence after "is", so it has to read as a description of the
// name.
constexpr std::string_view kDecodeText = "\"%s\" is %s";

std::string_view text_for(platform::Action action) {
    switch (action) {
        case platform::Action::open:
            return kOpenText;
        case platform::Action::read:
            return kReadText;
        case platform::Action::write:
            return kWriteText;
        case platform::Action::close:
            return kCloseText;
        case platform::Action::list:
            return kListText;
        case platform::Action::load:
            return kLoadText;
        case platform::Action::decode:
            return kDecodeText;
    }
    // Reached only by a value outside the cases above; the switch has no default, so compilers can
    // warn when a new action lacks a case.
    return kOpenText;
}

}  // namespace

std::string failure_text(const platform::Failure& failure) {
    return format(text_for(failure.action), {failure.name, failure.reason});
}

}  // namespace jetlist::runtime
