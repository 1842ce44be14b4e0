#pragma once

#include <memory>

#include "syntax/syntax_highlighter.h"

namespace jetlist::printer {

// The languages of KSyntaxHighlighting's repository; nothing when it holds no definition.
std::unique_ptr<SyntaxLanguages> load_ksyntax_languages();

}  // namespace jetlist::printer
