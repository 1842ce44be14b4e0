#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace jetlist::printer {

// What a stretch of text is, for emphasis.
enum class TextKind : uint8_t {
    plain,
    keyword,
    control_flow,
    comment,
    string,
    number,
    type,         // a type keyword: "int", "const"
    import_word,  // "import", "from"
    preprocessor,
};

// A stretch of one line: UTF-8 byte offsets into the line's text.
struct KindSpan {
    std::size_t offset;
    std::size_t length;
    TextKind kind;

    bool operator==(const KindSpan&) const = default;
};

// The kinds of a file's text, a line at a time.
class SyntaxHighlighter {
  public:
    virtual ~SyntaxHighlighter() = default;
    // Appends the kinds of one line's text (UTF-8 without its line end; bytes that are not
    // UTF-8 are plain) as spans in order, plain stretches left out. The state (an open
    // comment, a string) carries to the next line.
    virtual void highlight_line(std::string_view line, std::vector<KindSpan>& spans) = 0;
};

// The languages a run knows, loaded once.
class SyntaxLanguages {
  public:
    virtual ~SyntaxLanguages() = default;
    // The languages, or why there are none: the module that holds them could not be loaded,
    // named by its path, with what kept it from giving them.
    using Loaded = platform::Expected<std::unique_ptr<SyntaxLanguages>, platform::Failure>;
    static Loaded load();

    // A highlighter for a file: by `language` when given (a name as a user types it, case
    // ignored: "c", "C++", "python", or an alias, extension or interpreter: "cpp", "py",
    // "sh"), else by the file's name ("main.c", "Makefile"), else by its first line (a "#!"
    // interpreter or an Emacs or Vim mode line). Nothing when no language fits.
    virtual std::unique_ptr<SyntaxHighlighter> for_file(std::optional<std::string_view> language,
                                                        std::string_view path,
                                                        std::string_view first_line) = 0;
    // The names of the languages known, in order.
    virtual std::vector<std::string> names() const = 0;
};

// The entry of the module that holds the highlighting library: the languages it knows, owned
// by the caller; null when it has none.
using SyntaxLanguagesEntry = SyntaxLanguages* (*)();
inline constexpr const char* kSyntaxLanguagesEntry = "jetlist_syntax_languages";

}  // namespace jetlist::printer
