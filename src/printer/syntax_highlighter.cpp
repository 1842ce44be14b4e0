#include "printer/syntax_highlighter.h"

#include <utility>

#include "platform/loaded_module.h"
#include "platform/path.h"
#include "platform/program_path.h"

namespace jetlist::printer {

namespace {

// The highlighting library and Qt under it come in a module of their own, loaded only by a
// run with emphasis: a run without it starts as fast and as small as before.
constexpr std::string_view kModuleName = "jetlist-syntax.so";

// The languages of the module, which stays loaded as long as they live.
class ModuleLanguages final : public SyntaxLanguages {
  public:
    ModuleLanguages(platform::LoadedModule module, std::unique_ptr<SyntaxLanguages> languages)
        : module_(std::move(module)), languages_(std::move(languages)) {}
    ~ModuleLanguages() override { languages_.reset(); }
    ModuleLanguages(const ModuleLanguages&) = delete;
    ModuleLanguages& operator=(const ModuleLanguages&) = delete;

    std::unique_ptr<SyntaxHighlighter> for_file(std::optional<std::string_view> language,
                                                std::string_view path,
                                                std::string_view first_line) override {
        return languages_->for_file(language, path, first_line);
    }
    std::vector<std::string> names() const override { return languages_->names(); }

  private:
    platform::LoadedModule module_;
    std::unique_ptr<SyntaxLanguages> languages_;
};

// The installed module's directory from the program's: bin/jetlist and lib/jetlist/ under
// the same prefix.
constexpr std::string_view kInstalledModuleDirectory = "../lib/jetlist/";

// Beside the program first (a build tree), then where it is installed.
std::optional<platform::LoadedModule> open_module() {
    const std::string program = platform::program_path({});
    const std::string directory(platform::split_path(program).directory);
    for (const std::string& path :
         {directory + std::string(kModuleName),
          directory + std::string(kInstalledModuleDirectory) + std::string(kModuleName)}) {
        std::optional<platform::LoadedModule> module = platform::LoadedModule::open(path);
        if (module) return module;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SyntaxLanguages> SyntaxLanguages::load() {
    std::optional<platform::LoadedModule> module = open_module();
    if (!module) return nullptr;
    const auto entry = reinterpret_cast<SyntaxLanguagesEntry>(  // NOLINT: a symbol's address
        module->symbol(kSyntaxLanguagesEntry));
    if (entry == nullptr) return nullptr;
    std::unique_ptr<SyntaxLanguages> languages(entry());
    if (!languages) return nullptr;
    return std::make_unique<ModuleLanguages>(*std::move(module), std::move(languages));
}

}  // namespace jetlist::printer
