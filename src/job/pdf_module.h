#pragma once

#include <memory>

#include "pdf/pdf_support.h"
#include "platform/expected.h"
#include "platform/failure.h"
#include "platform/loaded_module.h"

namespace jetlist {

// The PDF writer's module, loaded for a PDF run; what it made must end before it does.
class PdfModule {
  public:
    // Loads it, or says which module file could not be loaded and why.
    static platform::Expected<PdfModule, platform::Failure> load();

    PdfModule(PdfModule&&) noexcept = default;
    PdfModule& operator=(PdfModule&&) noexcept = default;
    PdfModule(const PdfModule&) = delete;
    PdfModule& operator=(const PdfModule&) = delete;
    ~PdfModule() = default;

    printer::PdfSupport& support() { return *support_; }

  private:
    PdfModule(platform::LoadedModule module, std::unique_ptr<printer::PdfSupport> support)
        : module_(std::move(module)), support_(std::move(support)) {}

    // Declared first, so that it is unloaded last.
    platform::LoadedModule module_;
    std::unique_ptr<printer::PdfSupport> support_;
};

}  // namespace jetlist
