#include "syntax/ksyntax_highlighter.h"

#include <KSyntaxHighlighting/AbstractHighlighter>
#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Format>
#include <KSyntaxHighlighting/Repository>
#include <KSyntaxHighlighting/State>
#include <KSyntaxHighlighting/Theme>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "platform/path.h"
#include "runtime/utf16_line.h"
#include "syntax/language_hints.h"

namespace jetlist::printer {

namespace {

using KSyntaxHighlighting::Definition;
using KSyntaxHighlighting::Format;
using KSyntaxHighlighting::Repository;
using KSyntaxHighlighting::State;
using Style = KSyntaxHighlighting::Theme::TextStyle;

// The definition that highlights nothing; it stands for no language.
constexpr std::string_view kNoLanguage = "None";
// Diff files: only the file and hunk headers are emphasized; the added and removed lines stay
// plain (the library gives them the styles of strings and variables).
constexpr std::string_view kDiffLanguage = "Diff";
// A made-up file name with the word as its extension: "py" finds Python.
constexpr std::string_view kExtensionProbe = "x.";
// What a trailing version looks like: "python3", "perl5.36".
constexpr std::string_view kVersionCharacters = "0123456789.";

// Words for languages that neither a definition's name nor an extension gives: interpreters
// and editor modes.
struct Alias {
    std::string_view word;
    std::string_view language;
};
constexpr Alias kAliases[] = {
    {"node", "JavaScript"},
    {"nodejs", "JavaScript"},
    {"ksh", "Bash"},
    {"dash", "Bash"},
    {"ash", "Bash"},
    {"shell", "Bash"},
    {"shell-script", "Bash"},
    {"csh", "Tcsh"},
    {"tclsh", "Tcl/Tk"},
    {"wish", "Tcl/Tk"},
    {"tcl", "Tcl/Tk"},
    {"gawk", "AWK"},
    {"mawk", "AWK"},
    {"nawk", "AWK"},
    {"make", "Makefile"},
    {"gmake", "Makefile"},
    {"rscript", "R Script"},
    {"cperl", "Perl"},
    {"ocaml", "Objective Caml"},
    {"objc", "Objective-C"},
    {"golang", "Go"},
};

bool is_named(const Definition& definition, std::string_view name) {
    return definition.name() == QLatin1String(name.data(), static_cast<int>(name.size()));
}

TextKind kind_of(Style style) {
    switch (style) {
        case Style::Keyword:
            return TextKind::keyword;
        case Style::ControlFlow:
            return TextKind::control_flow;
        case Style::Comment:
        case Style::CommentVar:
        case Style::Documentation:
        case Style::Annotation:    // a documentation tag: "@param"
        case Style::Alert:         // "TODO"
        case Style::RegionMarker:  // "// BEGIN"
            return TextKind::comment;
        case Style::String:
        case Style::Char:
        case Style::SpecialChar:  // an escape inside a string: "\n"
        case Style::VerbatimString:
        case Style::SpecialString:
            return TextKind::string;
        case Style::DecVal:
        case Style::BaseN:
        case Style::Float:
        case Style::Constant:
            return TextKind::number;
        case Style::DataType:
            return TextKind::type;
        case Style::Import:
            return TextKind::import_word;
        case Style::Preprocessor:
            return TextKind::preprocessor;
        default:
            return TextKind::plain;
    }
}

// Formats whose style does not tell their kind: reserved words under a style of their own,
// names under the style of import words.
struct FormatKind {
    std::string_view name;
    TextKind kind;
};
constexpr FormatKind kFormatKinds[] = {
    {"Type Modifiers", TextKind::type},     // C++'s "const", "static"
    {"Prep. Lib", TextKind::preprocessor},  // the file that "#include" names
    {"Imports", TextKind::preprocessor},    // Java's imported names; "import" is a keyword
};

TextKind kind_of(const Format& format) {
    const QString name = format.name();
    for (const FormatKind& row : kFormatKinds) {
        if (name == QLatin1String(row.name.data(), static_cast<int>(row.name.size()))) {
            return row.kind;
        }
    }
    return kind_of(format.textStyle());
}

TextKind diff_kind_of(Style style) {
    return style == Style::Keyword || style == Style::DataType ? TextKind::keyword
                                                               : TextKind::plain;
}

class KsyntaxHighlighter final : public SyntaxHighlighter,
                                 private KSyntaxHighlighting::AbstractHighlighter {
  public:
    KsyntaxHighlighter(std::shared_ptr<const Repository> repository, const Definition& definition)
        : repository_(std::move(repository)), diff_(is_named(definition, kDiffLanguage)) {
        setDefinition(definition);
    }

    void highlight_line(std::string_view line, std::vector<KindSpan>& spans) override {
        line_.assign(line);
        spans_ = &spans;
        first_ = spans.size();
        const std::u16string_view units = line_.units();
        state_ =
            highlightLine(QStringView(units.data(), static_cast<qsizetype>(units.size())), state_);
        spans_ = nullptr;
    }

  private:
    void applyFormat(int offset, int length, const Format& format) override {
        const TextKind kind = diff_ ? diff_kind_of(format.textStyle()) : kind_of(format);
        const auto units = static_cast<int>(line_.units().size());
        if (kind == TextKind::plain || offset < 0 || length <= 0 || offset >= units) return;
        const std::size_t begin = line_.byte_offset(static_cast<std::size_t>(offset));
        const std::size_t end =
            line_.byte_offset(static_cast<std::size_t>(std::min(offset + length, units)));
        if (end == begin) return;
        // The library hands out a string in pieces ("\n" inside it); they join.
        if (spans_->size() > first_ && spans_->back().kind == kind &&
            spans_->back().offset + spans_->back().length == begin) {
            spans_->back().length += end - begin;
            return;
        }
        spans_->push_back({begin, end - begin, kind});
    }

    // The definitions read their rules from the repository as they are first used.
    std::shared_ptr<const Repository> repository_;
    bool diff_;
    State state_;
    runtime::Utf16Line line_;
    std::vector<KindSpan>* spans_ = nullptr;
    std::size_t first_ = 0;
};

std::string utf8_of(const QString& text) {
    return text.toUtf8().toStdString();
}

QString qstring_of(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

class KsyntaxLanguages final : public SyntaxLanguages {
  public:
    explicit KsyntaxLanguages(std::shared_ptr<const Repository> repository)
        : repository_(std::move(repository)) {
        for (const Definition& definition : repository_->definitions()) {
            std::string name = utf8_of(definition.name());
            if (!definition.isHidden() && name != kNoLanguage) {
                known_.emplace_back(std::move(name), definition);
            }
        }
        std::sort(known_.begin(), known_.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                [](char x, char y) { return platform::ascii_upper(x) < platform::ascii_upper(y); });
        });
    }

    bool empty() const { return known_.empty(); }

    std::unique_ptr<SyntaxHighlighter> for_file(std::optional<std::string_view> language,
                                                std::string_view path,
                                                std::string_view first_line) override {
        Definition definition;
        if (language.has_value()) {
            definition = by_word(*language);
        } else {
            definition = known(
                repository_->definitionForFileName(qstring_of(platform::split_path(path).name)));
            if (!definition.isValid()) definition = by_word(language_hint(first_line));
        }
        if (!definition.isValid()) return nullptr;
        return std::make_unique<KsyntaxHighlighter>(repository_, definition);
    }

    std::vector<std::string> names() const override {
        std::vector<std::string> names;
        names.reserve(known_.size());
        for (const auto& entry : known_) names.push_back(entry.first);
        return names;
    }

  private:
    // A definition the user may be given, or an invalid one.
    Definition known(const Definition& definition) const {
        if (!definition.isValid() || definition.isHidden() || is_named(definition, kNoLanguage))
            return {};
        return definition;
    }

    Definition by_name(std::string_view word) const {
        for (const auto& [name, definition] : known_) {
            if (platform::equal_ignoring_case(name, word)) return definition;
        }
        for (const Alias& alias : kAliases) {
            if (platform::equal_ignoring_case(alias.word, word)) return by_name(alias.language);
        }
        return {};
    }

    // A language by name, alias, extension or file name; a trailing version is ignored.
    Definition by_word(std::string_view word) const {
        if (word.empty()) return {};
        Definition definition = by_name(word);
        if (!definition.isValid()) {
            definition = known(
                repository_->definitionForFileName(qstring_of(kExtensionProbe) + qstring_of(word)));
        }
        if (!definition.isValid()) {
            definition = known(repository_->definitionForFileName(qstring_of(word)));
        }
        const std::size_t version = word.find_last_not_of(kVersionCharacters);
        if (!definition.isValid() && version != std::string_view::npos &&
            version + 1 < word.size()) {
            return by_word(word.substr(0, version + 1));
        }
        return definition;
    }

    std::shared_ptr<const Repository> repository_;
    std::vector<std::pair<std::string, Definition>> known_;
};

}  // namespace

std::unique_ptr<SyntaxLanguages> load_ksyntax_languages() {
    auto languages = std::make_unique<KsyntaxLanguages>(std::make_shared<const Repository>());
    if (languages->empty()) return nullptr;
    return languages;
}

}  // namespace jetlist::printer

// The module's entry, found by its name.
extern "C" jetlist::printer::SyntaxLanguages* jetlist_syntax_languages() {
    return jetlist::printer::load_ksyntax_languages().release();
}
