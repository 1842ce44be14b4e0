#include "syntax/syntax_highlighter.h"

#include <optional>
#include <utility>

#include "platform/loaded_module.h"
#include "platform/program_module.h"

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

// Why a module that loaded gives no languages.
constexpr std::string_view kNoEntryReason = "it has no entry for the languages";
constexpr std::string_view kNoLanguagesReason = "it found no language definitions";

}  // namespace

SyntaxLanguages::Loaded SyntaxLanguages::load() {
    platform::Expected<platform::ProgramModule, platform::Failure> opened =
        platform::open_program_module(kModuleName);
    if (!opened) return platform::unexpected(opened.error());
    const auto entry = reinterpret_cast<SyntaxLanguagesEntry>(  // NOLINT: a symbol's address
        opened->module.symbol(kSyntaxLanguagesEntry));
    if (entry == nullptr) {
        return platform::failure(platform::Action::load, opened->path, std::string(kNoEntryReason));
    }
    std::unique_ptr<SyntaxLanguages> languages(entry());
    if (!languages) {
        return platform::failure(platform::Action::load, opened->path,
                                 std::string(kNoLanguagesReason));
    }
    return std::unique_ptr<SyntaxLanguages>(
        std::make_unique<ModuleLanguages>(std::move(opened->module), std::move(languages)));
}

}  // namespace jetlist::printer
