#pragma once

#include <memory>
#include <string>

#include "pdf/pdf_support.h"
#include "platform/expected.h"
#include "platform/loaded_module.h"

namespace jetlist {

// Why a run has no PDF writer: the module it looked for and what kept it from loading.
struct PdfModuleUnavailable {
    std::string module_path;
    std::string reason;
};

// The PDF writer's module, loaded for a PDF run; what it made must end before it does.
class PdfModule {
  public:
    static platform::Expected<PdfModule, PdfModuleUnavailable> load();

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
