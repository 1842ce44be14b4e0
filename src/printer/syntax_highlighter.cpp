#include "printer/syntax_highlighter.h"

#include "printer/ksyntax_highlighter.h"

namespace jetlist::printer {

std::unique_ptr<SyntaxLanguages> SyntaxLanguages::load() {
    return load_ksyntax_languages();
}

}  // namespace jetlist::printer
