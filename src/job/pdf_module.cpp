/*
 * Loads the PDF writer's module at run time and pairs it with the object that its entry function
 * makes. A module that does not open, or that lacks the entry symbol, ends load with a Failure
 * before any object exists.
 */
#include "job/pdf_module.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/program_module.h"

namespace jetlist {

namespace {

// Why a module that loaded gives no writer.
constexpr std::string_view kNoEntryReason = "it has no entry for the PDF writer";

}  // namespace

platform::Expected<PdfModule, platform::Failure> PdfModule::load() {
    platform::Expected<platform::ProgramModule, platform::Failure> opened =
        platform::open_program_module(printer::kPdfModuleName);
    if (!opened) return platform::unexpected(opened.error());
    const auto entry = reinterpret_cast<printer::PdfSupportEntry>(  // NOLINT: a symbol's address
        opened->module.symbol(printer::kPdfSupportEntry));
    if (entry == nullptr) {
        return platform::failure(platform::Action::load, opened->path, std::string(kNoEntryReason));
    }
    std::unique_ptr<printer::PdfSupport> support(entry());
    // The module moves in along with the object because the object's code, its destructor
    // included, lies in that module.
    return PdfModule(std::move(opened->module), std::move(support));
}

}  // namespace jetlist
